#include "media/live2d/core_binding.h"

#include <string>

#include "media/base/log.h"
#include "media/text/convert.h"

namespace varur {
namespace {

struct CoreFunction {
  const char* name;
  // The log gives the decorated 32-bit name, and lines up what follows it.
  int argumentBytes;
  int tabs;
};

constexpr CoreFunction kCoreFunctions[] = {
    {"csmGetVersion", 0, 5},
    {"csmGetLatestMocVersion", 0, 3},
    {"csmGetMocVersion", 8, 4},
    {"csmGetLogFunction", 0, 4},
    {"csmSetLogFunction", 4, 4},
    {"csmReviveMocInPlace", 8, 4},
    {"csmGetSizeofModel", 4, 4},
    {"csmInitializeModelInPlace", 12, 2},
    {"csmUpdateModel", 4, 5},
    {"csmReadCanvasInfo", 16, 4},
    {"csmGetParameterCount", 4, 3},
    {"csmGetParameterIds", 4, 4},
    {"csmGetParameterMinimumValues", 4, 1},
    {"csmGetParameterMaximumValues", 4, 1},
    {"csmGetParameterDefaultValues", 4, 1},
    {"csmGetParameterValues", 4, 3},
    {"csmGetPartCount", 4, 5},
    {"csmGetPartIds", 4, 5},
    {"csmGetPartOpacities", 4, 4},
    {"csmGetPartParentPartIndices", 4, 2},
    {"csmGetDrawableCount", 4, 4},
    {"csmGetDrawableIds", 4, 4},
    {"csmGetDrawableConstantFlags", 4, 2},
    {"csmGetDrawableDynamicFlags", 4, 2},
    {"csmGetDrawableTextureIndices", 4, 1},
    {"csmGetDrawableDrawOrders", 4, 2},
    {"csmGetDrawableRenderOrders", 4, 2},
    {"csmGetDrawableOpacities", 4, 3},
    {"csmGetDrawableMaskCounts", 4, 2},
    {"csmGetDrawableMasks", 4, 4},
    {"csmGetDrawableVertexCounts", 4, 2},
    {"csmGetDrawableVertexPositions", 4, 1},
    {"csmGetDrawableVertexUvs", 4, 3},
    {"csmGetDrawableIndexCounts", 4, 2},
    {"csmGetDrawableIndices", 4, 3},
    {"csmResetDrawableDynamicFlags", 4, 1},
};

void LogMissing(const CoreFunction& function) {
  const std::string decorated = "_" + std::string(function.name) + "@" + std::to_string(function.argumentBytes);
  AddLogTextU16(u"Error : Live2D API " + Utf8ToUtf16(decorated) + std::u16string(function.tabs, u'\t') +
                u"を取得できませんでした\n");
}

}  // namespace

std::optional<Live2DCore> BindLive2DCore() {
  Live2DCore core{Live2DCoreLibrary::Load()};
  if (!core.library) return std::nullopt;
  AddLogTextU16(u"Live2DCubismCore.dll の読み込みに成功しました\n");

  for (const CoreFunction& function : kCoreFunctions) {
    if (!core.functions.emplace_back(core.library->Find(function.name))) {
      LogMissing(function);
      return std::nullopt;
    }
  }
  return core;
}

}  // namespace varur
