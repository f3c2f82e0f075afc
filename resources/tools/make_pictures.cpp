// Draws the editor's pictures into a resources folder: race pictures (images/<race><letter>.jpg),
// weapon and shield models (Weapon_Images/), the default picture and the two check marks.
// Usage: qv_resource_pictures OUTPUT_FOLDER
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <vector>

namespace {

QColor colour_for(int n)
{
    return QColor::fromHsv((n * 47) % 360, 90 + (n * 13) % 80, 150 + (n * 7) % 80);
}

bool save(const QImage& image, const QString& path)
{
    if (image.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// A figure on a coloured ground with its file name written underneath.
QImage race_picture(int race, char letter)
{
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(colour_for(race));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour_for(race + (letter - 'a') * 5 + 100).darker(150));
    p.drawEllipse(QPointF(48, 24), 12, 12);
    p.drawRoundedRect(QRectF(34, 38, 28, 34), 8, 8);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 74, 96, 20), Qt::AlignCenter, QString::number(race) + QChar(letter));
    return image;
}

QImage model_picture(const QString& kind, int number)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(40, 36, 32));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour_for(number * 3), 4));
    p.setBrush(colour_for(number * 3).darker(160));
    if (kind == "shield") {
        p.drawEllipse(QPointF(32, 26), 18, 20);
    } else {
        p.drawLine(QPointF(14, 48), QPointF(50, 10));
        p.drawLine(QPointF(12, 36), QPointF(26, 50));
    }
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    p.drawText(QRect(0, 48, 64, 16), Qt::AlignCenter, kind + " " + QString::number(number));
    return image;
}

QImage default_picture()
{
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(QColor(24, 24, 48));
    QPainter p(&image);
    p.setPen(QColor(200, 200, 120));
    QFont font = p.font();
    font.setPixelSize(48);
    font.setBold(true);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, "?");
    return image;
}

QImage check_picture(bool on)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawRect(1, 1, 13, 13);
    if (on) {
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.drawLine(4, 8, 7, 11);
        p.drawLine(7, 11, 12, 4);
    }
    return image;
}

// Races whose picture depends on the gender get a and b; the others one picture per texture.
std::vector<std::pair<int, int>> race_letter_counts()
{
    std::vector<std::pair<int, int>> races;
    for (int race = 1; race <= 12; ++race)
        races.push_back({race, 2});
    for (int race : {128, 130, 330})
        races.push_back({race, 2});
    for (int race = 13; race <= 90; ++race)
        races.push_back({race, race == 75 ? 10 : 1 + race % 3});
    return races;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath("images") || !out.mkpath("Weapon_Images")) {
        std::fprintf(stderr, "cannot create folders under %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (auto [race, letters] : race_letter_counts())
        for (int k = 0; k < letters; ++k) {
            const char letter = char('a' + k);
            ok &= save(race_picture(race, letter),
                       out.filePath(QString("images/%1%2.jpg").arg(race).arg(QChar(letter))));
        }
    for (int n = 1; n <= 40; ++n)
        ok &= save(model_picture("weapon", n), out.filePath(QString("Weapon_Images/weapon_%1.jpg").arg(n)));
    for (int n = 1; n <= 12; ++n)
        ok &= save(model_picture("shield", n), out.filePath(QString("Weapon_Images/shield_%1.jpg").arg(n)));
    ok &= save(default_picture(), out.filePath("vuzarorev.bmp"));
    ok &= save(check_picture(true), out.filePath("c_on.bmp"));
    ok &= save(check_picture(false), out.filePath("c_off.bmp"));
    return ok ? 0 : 1;
}
