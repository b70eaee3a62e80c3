// The colours of a coast at dusk. Every ramp runs from a cool shadow to a warm light.
#pragma once

#include "sample/art/canvas.h"

namespace sample {

// The top byte is the alpha, followed by red, green and blue. kInk is opaque, while kShadow has
// 0x50 of 0xFF and covers just under a third of what lies beneath.
inline constexpr Color kInk = 0xFF1B1830;
inline constexpr Color kShadow = 0x501B1840;
inline constexpr Color kCream = 0xFFFFF3D6;

// Ramps for grass and leaves need six colours: Turf and TallGrass read index 5, and BroadTree
// leaves out one end or the other to get five.
inline constexpr Color kGrass[] = {0xFF2F5550, 0xFF3F7052, 0xFF548A52, 0xFF6FA058, 0xFF9CBC62, 0xFFD2D880};
inline constexpr Color kMoss[] = {0xFF172C3C, 0xFF1F4046, 0xFF2A5550, 0xFF366859, 0xFF4C8466, 0xFF74A678};
inline constexpr Color kLeaves[] = {0xFF203C48, 0xFF28554E, 0xFF387452, 0xFF589652, 0xFF8CB858, 0xFFD0D874};
inline constexpr Color kNeedles[] = {0xFF141F36, 0xFF18334A, 0xFF1E4C58, 0xFF2C6A66, 0xFF468C76, 0xFF7CB48C};
inline constexpr Color kBlossom[] = {0xFF5A3260, 0xFF8C4470, 0xFFC46484, 0xFFE88E9A, 0xFFF8BAB0, 0xFFFFE2D0};
// Path and Roof read index 4 directly, so a ramp handed to them needs at least five colours.
inline constexpr Color kSand[] = {0xFF7C5850, 0xFFA47860, 0xFFC49A70, 0xFFD8B280, 0xFFEED09C};
inline constexpr Color kLoam[] = {0xFF2E3040, 0xFF484650, 0xFF605C5C, 0xFF746E66, 0xFF908A78};
inline constexpr Color kTimber[] = {0xFF3C2838, 0xFF5C3A40, 0xFF845444, 0xFFAC7850, 0xFFD0A068};
inline constexpr Color kStone[] = {0xFF34344E, 0xFF50506C, 0xFF76728A, 0xFFA098A4, 0xFFD0C2BC};
inline constexpr Color kPlaster[] = {0xFF7C7096, 0xFFAE9CB0, 0xFFDAC4BC, 0xFFF4E0C8, kCream};
inline constexpr Color kRed[] = {0xFF502444, 0xFF80304C, 0xFFB44450, 0xFFDC6850, 0xFFF49C68};
inline constexpr Color kBlue[] = {0xFF242A54, 0xFF304678, 0xFF3E6898, 0xFF5890B0, 0xFF8CC0C8};
// The mushrooms take their caps from here too, so a change shows on land as well.
inline constexpr Color kWater[] = {0xFF202E5C, 0xFF28487C, 0xFF346898, 0xFF4C90B0, 0xFF88C4CC, 0xFFD8F0E4};
inline constexpr Color kFlame[] = {0xFFB44450, 0xFFEC7844, 0xFFF8B050, 0xFFFFDC80, kCream};
inline constexpr Color kSky[] = {0xFF1E1C48, 0xFF2C2860, 0xFF443474, 0xFF644084, 0xFF8C4E8C,
                                 0xFFB85E8C, 0xFFDC7484, 0xFFF0947C, 0xFFFAB880, 0xFFFFDA98};
inline constexpr Color kSea[] = {0xFF1E2250, 0xFF283268, 0xFF3A447E, 0xFF585490, 0xFF86649A, 0xFFC07C98};

}  // namespace sample
