#pragma once
// Where the armoured figure picture of the tint tool puts its nine slot labels (in the picture's own
// pixels, 800 x 800): the slot box stands at (box_x, box_y), its label to the right of it, and a line
// runs from the label to the body part at (part_x, part_y). Shared by the picture drawer and the window.

namespace tint_figure {

constexpr int kSize = 800;
constexpr int kBoxW = 50;
constexpr int kBoxH = 34;

struct Slot {
    const char* label;
    int box_x, box_y;
    int part_x, part_y;
};

// By slot box index.
constexpr Slot kSlots[9] = {
    {"Head", 20, 100, 350, 130},      {"Chest", 580, 270, 440, 300},   {"Shoulders", 20, 190, 312, 212},
    {"Arms", 20, 310, 285, 340},      {"Hands", 20, 470, 262, 505},    {"Legs", 580, 630, 432, 630},
    {"Feet", 580, 720, 450, 712},     {"RH Weapon", 20, 600, 250, 640}, {"LH Weapon", 580, 400, 560, 530},
};

}  // namespace tint_figure
