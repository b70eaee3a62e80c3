// How a drawn colour meets the one already there. Games store these numbers, and every renderer shares them.
#pragma once

namespace varur {

// The software renderer draws kNone to kMultiply, kInvertSource and kMultiplyAlpha, and nothing in any other mode.
enum class BlendMode : int {
  kNone = 0,  // ignores the blend parameter; the source's own alpha still counts
  kAlpha = 1,
  kAdd = 2,
  kSubtract = 3,
  kMultiply = 4,          // ignores the blend parameter
  kSubtractByAdding = 5,  // the addition between two inversions, for devices that cannot subtract
  kKeepTarget = 8,
  kInvertTarget = 9,
  kInvertSource = 10,
  kMultiplyAlpha = 11,  // a multiplication faded by the blend parameter
  kAlphaTimes4 = 12,
  kAddTimes4 = 13,
  kReplace = 14,  // stores colour and alpha as they are
  kOver = 15,
  kReverseSubtract = 16,
  kPremultipliedAlpha = 17,
  kPremultipliedAdd = 18,
  kPremultipliedSubtract = 19,
  kPremultipliedInvertSource = 20,
  kPremultipliedAlphaTimes4 = 21,
  kPremultipliedAddTimes4 = 22,
  // 23 to 31 are fixed factor sets that only the Direct3D back ends' tables know.
  kCustom = 32,
};

}  // namespace varur
