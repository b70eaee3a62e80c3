// The Live2D framework's JSON values. They may be used only while the statics exist, and by one thread at a time.
#pragma once

#include <memory>
#include <string_view>

#include "media/live2d/live2d_string.h"

namespace varur {

class JsonValue;
class JsonMap;
using JsonList = Live2DVector<JsonValue*>;
using JsonKeyList = Live2DVector<Live2DString>;

// Each question has the answer of a value that is not of the kind asked for.
class JsonValue : public FrameworkObject {
 public:
  // Not const, because a value may write its text only when asked, as JsonBoolean does. The
  // reference points into the value itself and must not outlive it.
  virtual Live2DString& ToText() = 0;
  const char* ToUtf8Chars() { return ToText().Text().data(); }
  // Converts on the first call for a text and keeps the result in the value, so the pointer is
  // good only until that text is assigned again.
  const char* ToCharCodeText() { return ToText().GetCharCodeText(); }
  const char16_t* ToWideText() { return ToText().GetWideText(); }

  // The fallback comes back unchanged unless a subclass has an answer. No text is parsed here: a
  // JsonString holding "12" gives the fallback too.
  virtual int ToInteger(int fallback) const { return fallback; }
  virtual float ToReal(float fallback) const { return fallback; }
  virtual bool ToFlag(bool fallback) const { return fallback; }

  virtual int ItemCount() const { return 0; }
  virtual JsonMap* MapOrDefault(JsonMap* fallback) { return fallback; }
  virtual JsonList* ListOrDefault(JsonList* fallback) { return fallback; }
  // The shared empty list rather than a fresh one: a key added to it would show up for every other
  // value without keys.
  virtual JsonKeyList* KeyList();
  // A failed lookup gives the shared error value, which answers further lookups in the same way,
  // so ItemAt(0)->ItemAt(1) needs no test in between while the statics exist.
  virtual JsonValue* ItemAt(int index);
  virtual JsonValue* ItemAt(const Live2DString& key);
  virtual JsonValue* ItemNamed(std::string_view key);

  virtual bool IsErrorValue() const { return false; }
  virtual bool IsNullValue() const { return false; }
  virtual bool IsBooleanValue() const { return false; }
  virtual bool IsNumberValue() const { return false; }
  // Also true for a JsonError, which derives from JsonString. Ask IsErrorValue first where the two
  // must be told apart.
  virtual bool IsStringValue() const { return false; }
  virtual bool IsArrayValue() const { return false; }
  virtual bool IsMapValue() const { return false; }

  virtual bool SameAsFlag(bool) const { return false; }
  virtual bool SameAsNumber(int) const { return false; }
  virtual bool SameAsNumber(float) const { return false; }
  virtual bool SameAsChars(std::string_view) const { return false; }
  virtual bool SameAsString(const Live2DString&) const { return false; }

  // Shared values must not be deleted by the container that refers to them.
  virtual bool IsStaticInstance() const { return false; }
  // Here the text is dropped and the shared error returned; only JsonError stores it.
  virtual JsonValue* WithErrorText(std::string_view text);

 protected:
  explicit JsonValue(std::string_view text = {}) : text_(text) {}

  Live2DString text_;
};

class JsonBoolean : public JsonValue {
 public:
  explicit JsonBoolean(bool value) : value_(value) {}

  // Assigns the chosen word on each call, which also discards the cached conversions of text_.
  Live2DString& ToText() override { return text_ = value_ ? "true" : "false"; }
  // The fallback is ignored: a false value asked with the fallback true still answers false.
  bool ToFlag(bool) const override { return value_; }
  bool IsBooleanValue() const override { return true; }
  bool SameAsFlag(bool flag) const override { return flag == value_; }
  // Containers leave every JsonBoolean alone, so one made outside the statics would need another
  // owner.
  bool IsStaticInstance() const override { return true; }

 private:
  bool value_;
};

class JsonString : public JsonValue {
 public:
  explicit JsonString(std::string_view text) : JsonValue(text) {}

  Live2DString& ToText() override { return text_; }
  bool IsStringValue() const override { return true; }
  bool SameAsChars(std::string_view text) const override { return text_ == text; }
  bool SameAsString(const Live2DString& text) const override { return text_ == text; }
};

class JsonError : public JsonString {
 public:
  // With isStatic false, a container that holds the error may delete it like an ordinary value.
  JsonError(std::string_view message, bool isStatic) : JsonString(message), isStatic_(isStatic) {}

  bool IsErrorValue() const override { return true; }
  bool IsStaticInstance() const override { return isStatic_; }
  JsonValue* WithErrorText(std::string_view text) override;

 private:
  bool isStatic_;
};

class JsonNullValue : public JsonValue {
 public:
  // This is the text that ToText gives for a null, not the JSON word.
  JsonNullValue() : JsonValue("JsonNullValue") {}

  Live2DString& ToText() override { return text_; }
  bool IsNullValue() const override { return true; }
  bool IsStaticInstance() const override { return true; }
};

// The values that everything shares. Each is null while it does not exist.
struct JsonStatics {
  std::unique_ptr<JsonValue> trueValue;
  std::unique_ptr<JsonValue> falseValue;
  std::unique_ptr<JsonValue> errorValue;
  std::unique_ptr<JsonValue> nullValue;
  std::unique_ptr<JsonKeyList> emptyKeyList;
};

void CreateJsonStatics();
void ReleaseJsonStatics();
const JsonStatics& GetJsonStatics();

}  // namespace varur
