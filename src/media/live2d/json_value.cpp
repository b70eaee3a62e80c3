#include "media/live2d/json_value.h"

namespace varur {
namespace {

JsonStatics statics;

}  // namespace

JsonKeyList* JsonValue::KeyList() { return statics.emptyKeyList.get(); }

JsonValue* JsonValue::ItemAt(int) { return statics.errorValue.get(); }

JsonValue* JsonValue::ItemAt(const Live2DString&) { return statics.errorValue.get(); }

JsonValue* JsonValue::ItemNamed(std::string_view) {
  return statics.errorValue ? statics.errorValue->WithErrorText("JsonError:type mismatch") : nullptr;
}

JsonValue* JsonValue::WithErrorText(std::string_view) { return statics.errorValue.get(); }

JsonValue* JsonError::WithErrorText(std::string_view text) {
  text_ = text;
  return this;
}

void CreateJsonStatics() {
  statics = {
      .trueValue = std::make_unique<JsonBoolean>(true),
      .falseValue = std::make_unique<JsonBoolean>(false),
      .errorValue = std::make_unique<JsonError>("ERROR", true),
      .nullValue = std::make_unique<JsonNullValue>(),
      .emptyKeyList = std::make_unique<JsonKeyList>(),
  };
}

void ReleaseJsonStatics() { statics = {}; }

const JsonStatics& GetJsonStatics() { return statics; }

}  // namespace varur
