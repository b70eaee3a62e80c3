/*
 * Answers lookups on values that are neither list nor map with shared objects from one static
 * struct, so that callers can chain lookups instead of testing each result for null. The struct
 * must be filled before the first lookup and emptied only after the last.
 */
#include "media/live2d/json_value.h"

namespace varur {
namespace {

JsonStatics statics;

}  // namespace

JsonKeyList* JsonValue::KeyList() { return statics.emptyKeyList.get(); }

JsonValue* JsonValue::ItemAt(int) { return statics.errorValue.get(); }

JsonValue* JsonValue::ItemAt(const Live2DString&) { return statics.errorValue.get(); }

JsonValue* JsonValue::ItemNamed(std::string_view) {
  // The text goes into the one shared error, so it lasts only until the next text is set there.
  return statics.errorValue ? statics.errorValue->WithErrorText("JsonError:type mismatch") : nullptr;
}

JsonValue* JsonValue::WithErrorText(std::string_view) { return statics.errorValue.get(); }

JsonValue* JsonError::WithErrorText(std::string_view text) {
  text_ = text;
  return this;
}

void CreateJsonStatics() {
  // A second call destroys the earlier values, and pointers to them dangle.
  statics = {
      .trueValue = std::unique_ptr<JsonBoolean>(new JsonBoolean(true)),
      .falseValue = std::unique_ptr<JsonBoolean>(new JsonBoolean(false)),
      .errorValue = std::unique_ptr<JsonError>(new JsonError("ERROR", true)),
      .nullValue = std::unique_ptr<JsonNullValue>(new JsonNullValue()),
      .emptyKeyList = std::unique_ptr<JsonKeyList>(new JsonKeyList()),
  };
}

void ReleaseJsonStatics() { statics = {}; }

const JsonStatics& GetJsonStatics() { return statics; }

}  // namespace varur
