/*
 * Turns a blend mode into the colour rule and blend equation that a device needs. Fixed modes are
 * looked up in one constant table by their number, while the custom mode has its equation put
 * together from a program's integer codes through two smaller tables. Numbers outside a table fall
 * back to its first entry, so a lookup cannot read past the end. Nothing here keeps state, and the
 * equations are handed out as copies.
 */
#include "media/graphics/blend_table.h"

#include <cstddef>
#include <iterator>

namespace varur {
namespace {

using enum BlendFactor;
using enum ColorRule;

constexpr BlendEquation Separate(BlendTerms color, BlendTerms alpha) { return {true, color, alpha}; }
constexpr BlendEquation Both(BlendTerms terms) { return Separate(terms, terms); }

// Terms read as source factor, then target factor: 0 * source + 1 * target leaves the target as it
// is.
constexpr BlendTerms kKeep{kZero, kOne};
// A source alpha of 0.25 gives a quarter of the source and three quarters of the target.
constexpr BlendTerms kMix{kSourceAlpha, kInverseSourceAlpha};
// For a source whose colour has already been multiplied by its alpha; kMix would multiply it a
// second time.
constexpr BlendTerms kOver{kOne, kInverseSourceAlpha};
constexpr BlendTerms kAdd{kSourceAlpha, kOne};
constexpr BlendTerms kSum{kOne, kOne};
constexpr BlendTerms kMultiplyOver{kTargetColor, kInverseSourceAlpha};
constexpr BlendEquation kOff;
constexpr BlendEquation kMultiply = Separate({kZero, kSourceColor}, {kZero, kSourceAlpha});
// With a source of 1 this gives 1 - target. Inverting, adding and inverting again subtracts: a
// target of 0.75 becomes 0.25, adding 0.25 makes 0.5, and the last inversion leaves 0.5, which is
// 0.75 - 0.25.
constexpr BlendEquation kInvertTarget = Separate({kInverseTargetColor, kZero}, {kInverseTargetAlpha, kZero});

// The position of a row is the number of its BlendMode, so rows must not be moved or left out. A
// row without the third value also draws its clear texels: row 4 multiplies by the source colour
// whatever the alpha, so such a texel can still change the target.
constexpr BlendRow kRows[] = {
    /*  0 */ {kPlain, kOff, true},
    /*  1 */ {kPlain, Both(kMix), true},
    /*  2 */ {kPlain, Both(kAdd), true},
    /*  3 */ {kPlain, kInvertTarget, true},  // the first and last step of an emulated subtraction
    /*  4 */ {kPlain, kMultiply},
    /*  5 */ {kPlain, Both(kAdd), true},
    /*  6 */ {kPlain, kOff, true},
    /*  7 */ {kPlain, kOff, true},
    /*  8 */ {kPlain, Both(kKeep)},
    /*  9 */ {kPlain, kInvertTarget},
    /* 10 */ {kInvert, Both(kMix), true},
    /* 11 */ {kFadeToWhite, kMultiply, true},
    /* 12 */ {kTimes4, Both(kMix), true},
    /* 13 */ {kTimes4, Both(kAdd), true},
    /* 14 */ {kPlain, Both({kOne, kZero})},
    /* 15 */ {kPlain, Both(kOver)},
    /* 16 */ {kPlain, Both({kSourceAlpha, kOne, BlendOperation::kReverseSubtract}), true},
    /* 17 */ {kPremultiplied, Both(kOver), true},
    /* 18 */ {kPremultiplied, Both(kSum), true},
    /* 19 */ {kPremultiplied, Both({kOne, kOne, BlendOperation::kReverseSubtract}), true},
    /* 20 */ {kPremultipliedInvert, Both(kOver), true},
    /* 21 */ {kPremultipliedTimes4, Both(kOver), true},
    /* 22 */ {kPremultipliedTimes4, Both(kSum), true},
    /* 23 */ {kPlain, Both({kZero, kZero})},
    /* 24 */ {kPlain, Both(kOver)},
    /* 25 */ {kPlain, Separate(kSum, kKeep)},
    /* 26 */ {kPlain, Separate(kMultiplyOver, kKeep)},
    /* 27 */ {kPlain, Separate({kZero, kInverseSourceColor}, {kZero, kInverseSourceAlpha})},
    /* 28 */ {kPlain, Separate(kMix, kOver)},
    /* 29 */ {kPlain, Separate(kAdd, kSum)},
    /* 30 */ {kPlain, Separate(kMultiplyOver, {kInverseSourceAlpha, kInverseSourceAlpha})},
    // A device refuses colour factors for the alpha; these are their alpha components.
    /* 31 */ {kPlain, Separate({kOne, kInverseSourceColor}, {kInverseSourceAlpha, kInverseSourceAlpha})},
    /* 32 */ {kPlain, kOff},  // its equation is the program's to give: see FreeBlendEquation
};

// Needed because a program's codes are not the numbers of BlendFactor: code 6 is the target
// colour, which the enum numbers 9.
constexpr BlendFactor kFactorOfCode[] = {kZero,
                                         kOne,
                                         kSourceColor,
                                         kInverseSourceColor,
                                         kSourceAlpha,
                                         kInverseSourceAlpha,
                                         kTargetColor,
                                         kInverseTargetColor,
                                         kTargetAlpha,
                                         kInverseTargetAlpha,
                                         kSaturatedSourceAlpha};
constexpr BlendOperation kOperationOfCode[] = {BlendOperation::kAdd, BlendOperation::kSubtract,
                                               BlendOperation::kReverseSubtract, BlendOperation::kMinimum,
                                               BlendOperation::kMaximum};

// The sign is tested before the cast, so -1 takes entry 0, as does a code equal to the size.
template <typename Value, std::size_t size>
Value ByCode(const Value (&table)[size], int code) {
  return table[code >= 0 && static_cast<std::size_t>(code) < size ? code : 0];
}

BlendTerms TermsOfCodes(int source, int target, int operation) {
  return {ByCode(kFactorOfCode, source), ByCode(kFactorOfCode, target), ByCode(kOperationOfCode, operation)};
}

}  // namespace

const BlendRow& BlendRowFor(BlendMode mode) {
  // A negative number turns into a huge index here, so the one comparison below catches both ends.
  const auto index = static_cast<std::size_t>(mode);
  return kRows[index < std::size(kRows) ? index : 0];
}

BlendEquation FreeBlendEquation(const FreeBlendCodes& codes) {
  return {codes.enabled != 0, TermsOfCodes(codes.source, codes.target, codes.operation),
          TermsOfCodes(codes.sourceAlpha, codes.targetAlpha, codes.alphaOperation)};
}

BlendEquation ChooseBlendEquation(BlendMode mode, const FreeBlendCodes& codes, bool keepTargetAlpha) {
  if (mode == BlendMode::kCustom) return FreeBlendEquation(codes);
  BlendEquation equation = BlendRowFor(mode).equation;
  // Changes the copy only; the row in the shared table keeps its own alpha terms.
  if (keepTargetAlpha) equation.alpha = kKeep;
  return equation;
}

}  // namespace varur
