#pragma once

#include "Workdir.h"
#include "QtPrint.h"

#include <QString>
#include <ostream>

// Small reference files of the tests' own in the working folder's resources/:
// classes C0..C15 and races R0..R15 (bit order); slots S0..S21 with the ears on bits 1 and 4, the wrists on
// 9 and 10, the fingers on 15 and 16; body types " n  Body n" with number 5 twice (" 5  First", " 5  Second")
// and a line "7" too short for a name; all_races "n,Race n" (1..360, race 12 twice: the second "Race 12b"),
// then "500,Beyond" as pair 361; spells 0 "Zero Effect", 1 "First", 2 with an empty name, 3 "Three" then
// "Three again".
inline void write_reference_files(const Workdir& dir)
{
    QString classes, races;
    for (int i = 0; i < 16; ++i) {
        classes += QStringLiteral("C%1\r\n").arg(i);
        races += QStringLiteral("R%1").arg(i) + (i == 7 ? QStringLiteral("\r\n") : QStringLiteral(","));
    }
    dir.write("resources/classes.txt", classes.toUtf8());
    dir.write("resources/races.txt", races.toUtf8());

    QString slot_file = QStringLiteral("Slot,Bit value\r\n");
    for (int bit = 0; bit < 22; ++bit) {
        QString name = QStringLiteral("S%1").arg(bit);
        if (bit == 1) name = "Left Ear";
        if (bit == 4) name = "Right Ear";
        if (bit == 9) name = "Left Wrist";
        if (bit == 10) name = "Right Wrist";
        if (bit == 15) name = "Left Finger";
        if (bit == 16) name = "Right Finger";
        slot_file += name + QStringLiteral(",%1\r\n").arg(1 << bit);
    }
    dir.write("resources/slots_ref.txt", slot_file.toUtf8());

    QString bodies;
    for (int n = 0; n < 37; ++n) {
        if (n == 6)
            bodies += QStringLiteral(" 5  Second\r\n");
        else if (n == 7)
            bodies += QStringLiteral("7\r\n");
        else
            bodies += (n == 5 ? QStringLiteral(" 5  First") : QStringLiteral("%1  Body %2").arg(n, 2).arg(n)) +
                      QStringLiteral("\r\n");
    }
    dir.write("resources/body_types.txt", bodies.toUtf8());

    QString races_all;
    for (int n = 1; n <= 360; ++n)
        races_all += n == 300 ? QStringLiteral("12,Race 12b\r\n") : QStringLiteral("%1,Race %1\r\n").arg(n);
    races_all += QStringLiteral("500,Beyond\r\n");
    dir.write("resources/all_races.txt", races_all.toUtf8());

    dir.write("resources/spells.txt",
              "0^Zero Effect^a^b\r\n1^First^x\r\n2^^y\r\n3^Three^z\r\n3^Three again^z\r\n");
}
