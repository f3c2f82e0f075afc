// Draws the editor's pictures into a resources folder: race pictures (images/<race><letter>.jpg),
// weapon and shield models (Weapon_Images/), the default picture, the two check marks, the tint tool's
// colour picker and armoured figure, and the race browser's logo and background.
// Usage: qv_resource_pictures OUTPUT_FOLDER
#include "QuietStart.h"
#include "tint_figure_layout.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <cmath>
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

// The colour cube seen from its white corner: a hexagon with white in the middle and red, yellow, green,
// cyan, blue and magenta at its corners; swatches of black, white, red, green, blue and yellow in the
// picture's corners. Saved as PNG so that every pixel keeps its exact colour.
QImage colour_picker()
{
    constexpr int size = 256;
    constexpr double radius = 124.0;
    const double pi = std::acos(-1.0);
    // Directions of red, green and blue in the picture (y grows downwards).
    const double angle[3] = {pi / 2, -pi / 6, -5 * pi / 6};
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(212, 208, 200));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double px = x - size / 2.0;  // pixel (128, 128) is the white corner itself
            const double py = size / 2.0 - y;
            double d[3];
            for (int i = 0; i < 3; ++i)
                d[i] = 2.0 / 3.0 * (px * std::cos(angle[i]) + py * std::sin(angle[i])) / radius;
            const double top = std::max({d[0], d[1], d[2]});
            double c[3];
            bool inside = true;
            for (int i = 0; i < 3; ++i) {
                c[i] = 1.0 + d[i] - top;
                inside &= c[i] >= 0.0;
            }
            if (inside)
                image.setPixelColor(x, y, QColor(int(std::lround(c[0] * 255)), int(std::lround(c[1] * 255)),
                                                 int(std::lround(c[2] * 255))));
        }
    QPainter p(&image);
    p.setPen(QColor(64, 64, 64));
    const std::pair<QPoint, QColor> swatches[] = {
        {{4, 4}, Qt::black},          {{size - 26, 4}, Qt::white},       {{4, size - 26}, QColor(255, 0, 0)},
        {{28, size - 26}, QColor(0, 0, 255)}, {{size - 26, size - 26}, QColor(0, 255, 0)},
        {{size - 50, size - 26}, QColor(255, 255, 0)},
    };
    for (const auto& [at, colour] : swatches) {
        p.fillRect(QRect(at, QSize(22, 22)), colour);
        p.drawRect(QRect(at - QPoint(1, 1), QSize(23, 23)));
    }
    return image;
}

// An armoured figure with a sword in the right hand and a shield in the left; each slot label, with
// its slot box index, stands beside an empty box frame and has a line to its body part.
QImage armoured_figure()
{
    using namespace tint_figure;
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(QColor(236, 232, 222));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor steel(150, 156, 166), dark(70, 74, 84);
    p.setPen(QPen(dark, 3));
    p.setBrush(steel);
    p.drawLine(QPointF(252, 500), QPointF(240, 760));  // sword blade
    p.drawLine(QPointF(225, 520), QPointF(280, 515));  // cross guard
    p.drawEllipse(QPointF(400, 130), 52, 58);          // helm
    p.drawRect(QRectF(385, 185, 30, 20));              // neck
    p.drawRoundedRect(QRectF(335, 200, 130, 230), 24, 24);  // chest plate
    p.drawEllipse(QPointF(318, 218), 32, 26);          // shoulders
    p.drawEllipse(QPointF(482, 218), 32, 26);
    p.drawRoundedRect(QRectF(275, 240, 34, 240), 14, 14);  // arms
    p.drawRoundedRect(QRectF(491, 240, 34, 240), 14, 14);
    p.drawEllipse(QPointF(262, 505), 22, 22);          // gauntlets
    p.drawEllipse(QPointF(538, 505), 22, 22);
    p.drawRoundedRect(QRectF(350, 430, 44, 260), 14, 14);  // legs
    p.drawRoundedRect(QRectF(406, 430, 44, 260), 14, 14);
    p.drawRoundedRect(QRectF(330, 690, 68, 40), 12, 12);   // boots
    p.drawRoundedRect(QRectF(402, 690, 68, 40), 12, 12);
    p.setBrush(QColor(120, 90, 60));
    p.drawEllipse(QPointF(560, 540), 44, 56);          // shield
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(376, 130), QPointF(424, 130));  // visor

    QFont font = p.font();
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    for (int k = 0; k < 9; ++k) {
        const Slot& s = kSlots[k];
        const QString text = QString::number(k) + " " + QString::fromLatin1(s.label);
        const QRect box(s.box_x, s.box_y, kBoxW, kBoxH);
        const QRect label(s.box_x + kBoxW + 8, s.box_y, 200, kBoxH);
        const int text_end = label.left() + p.fontMetrics().horizontalAdvance(text) + 6;
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawRect(box);
        p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, text);
        p.setPen(QPen(QColor(160, 30, 30), 2));
        const bool left = s.box_x < kSize / 2;
        const QPointF from = left ? QPointF(text_end, box.center().y()) : QPointF(box.left() - 4, box.center().y());
        p.drawLine(from, QPointF(s.part_x, s.part_y));
        p.setBrush(QColor(160, 30, 30));
        p.drawEllipse(QPointF(s.part_x, s.part_y), 4, 4);
        p.setBrush(Qt::NoBrush);
    }
    return image;
}

// The race browser's logo, shown in its picture boxes until a race is chosen.
QImage race_logo()
{
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(QColor(30, 26, 44));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(214, 182, 92), 3));
    p.setBrush(QColor(70, 52, 96));
    QPainterPath shield;
    shield.moveTo(48, 10);
    shield.lineTo(82, 22);
    shield.cubicTo(80, 58, 66, 76, 48, 88);
    shield.cubicTo(30, 76, 16, 58, 14, 22);
    shield.closeSubpath();
    p.drawPath(shield);
    QFont font = p.font();
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(14, 22, 68, 50), Qt::AlignCenter, "R");
    return image;
}

// The race browser's background.
QImage race_background()
{
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, image.height());
    fill.setColorAt(0, QColor(44, 40, 62));
    fill.setColorAt(1, QColor(18, 16, 28));
    p.fillRect(image.rect(), fill);
    p.setPen(QColor(255, 255, 255, 18));
    for (int x = -480; x < 640; x += 24)
        p.drawLine(x, 480, x + 480, 0);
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
    ui::prepare_runtime_folder();  // a build prints no warning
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
    // About 600 models, as an installation brings them: the viewer's first page starts at the 501st.
    for (int n = 1; n <= 450; ++n)
        ok &= save(model_picture("weapon", n), out.filePath(QString("Weapon_Images/weapon_%1.jpg").arg(n)));
    for (int n = 1; n <= 150; ++n)
        ok &= save(model_picture("shield", n), out.filePath(QString("Weapon_Images/shield_%1.jpg").arg(n)));
    ok &= save(default_picture(), out.filePath("vuzarorev.bmp"));
    ok &= save(check_picture(true), out.filePath("c_on.bmp"));
    ok &= save(check_picture(false), out.filePath("c_off.bmp"));
    ok &= save(colour_picker(), out.filePath("tint_picker.png"));
    ok &= save(armoured_figure(), out.filePath("tint_figure.png"));
    ok &= save(race_logo(), out.filePath("race_logo.png"));
    ok &= save(race_background(), out.filePath("race_background.png"));
    return ok ? 0 : 1;
}
