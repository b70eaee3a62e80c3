/*
 * Reads and writes variables by id, whether the value lives in the VariableStore, a database, a
 * character or the host. The get and set functions build a short-lived Variable, which decodes the
 * id, and then keep to one order: CanRead() or CanWrite(), then IsText() or IsCell() to choose
 * between number and text, then the access itself. The accessors rely on that order, since they
 * dereference characters unchecked and let their default branch stand for the kinds that remain.
 */
#include "runtime/world/variables.h"

#include <algorithm>
#include <utility>

#include "runtime/catalogue/messages.h"
#include "runtime/support/errors.h"
#include "runtime/support/random.h"
#include "runtime/world/world.h"

namespace kest {
namespace {

using Kind = VariableAddress::Kind;

// Far outside any map, and still safe to double.
constexpr int kFarthestTile = 1'000'000;

// Positions are kept in half tiles, so a tile coordinate is half of one, rounded toward zero: half
// tile 7 reads as tile 3. The graphic is a text and has no number to give.
int ReadField(const Game_Character& character, CharacterField field) {
  switch (field) {
    case CharacterField::kTileX: return character.position.x / 2;
    case CharacterField::kTileY: return character.position.y / 2;
    case CharacterField::kHalfTileX: return character.position.x;
    case CharacterField::kHalfTileY: return character.position.y;
    case CharacterField::kHeight: return character.height;
    case CharacterField::kShadow: return character.shadow;
    case CharacterField::kDirection: return std::to_underlying(character.direction);
    case CharacterField::kPixelOffsetX: return character.pixelOffset.x;
    case CharacterField::kPixelOffsetY: return character.pixelOffset.y;
    default: return 0;
  }
}

void WriteField(Game_Character& character, const Game_Map& map, CharacterField field, int value) {
  // Clamped before doubling so that a huge value cannot overflow: 2'000'000'000 becomes 1'000'000
  // tiles and so 2'000'000 half tiles.
  const int halfTiles = std::clamp(value, -kFarthestTile, kFarthestTile) * 2;
  const int pixels = std::clamp(value, -Game_Character::kMaxPixelOffset, Game_Character::kMaxPixelOffset);
  switch (field) {
    // Setting one coordinate passes the other on as it is. A tile becomes an even half tile: tile
    // 3 is half tile 6.
    case CharacterField::kTileX: return character.MoveTo(map, {halfTiles, character.position.y});
    case CharacterField::kTileY: return character.MoveTo(map, {character.position.x, halfTiles});
    case CharacterField::kHalfTileX: return character.MoveTo(map, {value, character.position.y});
    case CharacterField::kHalfTileY: return character.MoveTo(map, {character.position.x, value});
    case CharacterField::kHeight: character.height = pixels; break;
    // A negative value and one above kNoShadow both end up as no shadow.
    case CharacterField::kShadow: character.shadow = value < 0 ? kNoShadow : std::min(value, kNoShadow); break;
    case CharacterField::kDirection: return character.Turn(DirectionFromKeypad(value));
    case CharacterField::kPixelOffsetX: character.pixelOffset.x = pixels; break;
    case CharacterField::kPixelOffsetY: character.pixelOffset.y = pixels; break;
    case CharacterField::kGraphic: break;
  }
}

// One variable, named by an id in a scope.
class Variable {
 public:
  // Only map self variables use mapId_; characters are looked up in the world as it stands,
  // whatever map the scope names.
  Variable(const WorldContext& context, VariableId id, const VariableScope& scope)
      : context_(context),
        store_(context.world.variables),
        id_(id),
        address_(DecodeVariableId(id, scope)),
        mapId_(scope.mapId >= 0 ? scope.mapId : context.world.map.Id()) {}

  bool IsCell() const { return address_.kind == Kind::kCell; }

  bool IsText() const {
    switch (address_.kind) {
      case Kind::kString:
      case Kind::kSystemString: return true;
      case Kind::kCommonSelf: return variable_id::IsCommonSelfText(address_.index);
      case Kind::kCharacter: return Field() == CharacterField::kGraphic;
      // get_if gives null for a null pointer as well as for a number, so neither counts as a text.
      case Kind::kCell: return std::get_if<std::string>(Db().FindCell(address_.group, Row(), Item())) != nullptr;
      default: return false;
    }
  }

  // These two report what is wrong.
  bool CanRead() const {
    // Retired ids have a message of their own. Exists() judges the rest and lets literals through.
    if (address_.kind != Kind::kRetired) return Exists();
    return Refuse(GetMessageText("読込先IDが1500000～1600000[旧ｺﾓﾝｲﾍﾞﾝﾄｾﾙﾌ変数]です、読み込めません"));
  }

  bool CanWrite() const {
    switch (address_.kind) {
      case Kind::kLiteral:
        return Refuse(FormatMessageText("変数操作エラーD：999999以下の場所に格納しようとしました > %d", id_));
      case Kind::kRetired:
        return Refuse(GetMessageText("格納先IDが1500000～1600000[旧ｺﾓﾝｲﾍﾞﾝﾄｾﾙﾌ変数指定]です､格納できません"));
      // A random number can be read, but there is no place to store one.
      case Kind::kRandom: return RefuseId();
      default: return Exists();
    }
  }

  // The four below take a variable that exists and is of their kind.
  int Number() const {
    switch (address_.kind) {
      case Kind::kNumber: return store_.Number(address_.group, address_.index);
      case Kind::kMapSelf: return store_.MapSelf(mapId_, address_.group, address_.index);
      case Kind::kCommonSelf: return store_.CommonSelf(address_.group, address_.index);
      // The highest value is included: 4'000'005 gives 0 to 5. Adding 1u keeps the divisor above
      // zero, so 4'000'000 gives 0.
      case Kind::kRandom: return static_cast<int>(EngineRandom() % (address_.index + 1u));
      case Kind::kCharacter: return ReadField(*Character(), Field());
      case Kind::kSystemNumber: return context_.host.GetSystemVariable(address_.index);
      case Kind::kCell: return Db().GetInt(address_.group, Row(), Item());
      // Only literals get this far, as the callers have already refused bad ids and dealt with
      // texts.
      default: return id_;
    }
  }

  void SetNumber(int value) const {
    switch (address_.kind) {
      case Kind::kNumber: store_.NumberSlot(address_.group, address_.index) = value; break;
      case Kind::kMapSelf: store_.MapSelfSlot(mapId_, address_.group, address_.index) = value; break;
      case Kind::kCommonSelf: store_.CommonSelfSlot(address_.group, address_.index) = value; break;
      case Kind::kCharacter: WriteField(*Character(), context_.world.map, Field(), value); break;
      case Kind::kSystemNumber: context_.host.SetSystemVariable(address_.index, value); break;
      // Cells are what is left once CanWrite() has refused the other kinds and SetVariableNumber()
      // has turned texts away.
      default: Db().SetInt(address_.group, Row(), Item(), value);
    }
  }

  std::string Text() const {
    switch (address_.kind) {
      case Kind::kString: return store_.String(address_.index);
      // Self variables 5 to 9 live in a separate list of texts: number 7 of common event 2 is
      // entry 12 there.
      case Kind::kCommonSelf: return store_.CommonSelfText(address_.group, address_.index);
      case Kind::kCharacter: return Character()->graphic;
      case Kind::kSystemString: return context_.host.GetSystemString(address_.index);
      default: return Db().GetString(address_.group, Row(), Item());
    }
  }

  void SetText(std::string text) const {
    switch (address_.kind) {
      case Kind::kString: store_.StringSlot(address_.index) = std::move(text); break;
      case Kind::kCommonSelf: store_.CommonSelfTextSlot(address_.group, address_.index) = std::move(text); break;
      case Kind::kCharacter: Character()->SetGraphicFile(std::move(text)); break;
      case Kind::kSystemString: context_.host.SetSystemString(address_.index, std::move(text)); break;
      default: Db().SetString(address_.group, Row(), Item(), std::move(text));
    }
  }

  bool RefuseId() const {
    return Refuse(FormatMessageText("「変数」呼び出し時の呼び出しIDが不適切です => ID %d", id_));
  }

  // Returns false so that a check can report and fail in one expression.
  static bool Refuse(std::string_view message) {
    ShowErrorWindow(message, GetErrorLocationText());
    return false;
  }

 private:
  Database& Db() const { return context_.data.databases[address_.database]; }
  // These two undo the row * 100 + item of Cell(), which needs kMaxItems to be that same 100:
  // index 205 is then row 2, item 5.
  int Row() const { return address_.index / Database::kMaxItems; }
  int Item() const { return address_.index % Database::kMaxItems; }
  Game_Character* Character() const { return context_.world.FindCharacter(address_.group); }
  CharacterField Field() const { return static_cast<CharacterField>(address_.index); }

  // A game has as many variables of a set as the system database names.
  bool IsDeclaredBy(int type) const { return address_.index < context_.data.databases.system.GetRowCount(type); }

  // A missing cell is the database's to report.
  bool Exists() const {
    switch (address_.kind) {
      // The index must be below the row count: with 50 rows, 49 passes and 50 does not. The right
      // side of || runs only on failure, and reports it.
      case Kind::kNumber: return IsDeclaredBy(system_type::kFirstVariableSet + address_.group) || RefuseUndeclared();
      case Kind::kString: return IsDeclaredBy(system_type::kStringVariables) || RefuseId();
      case Kind::kCharacter: return Character() || RefuseId();
      case Kind::kNoOwner:
      case Kind::kInvalid: return RefuseId();
      default: return true;
    }
  }

  bool RefuseUndeclared() const {
    const int set = address_.group;
    // Indexes start at 0, so index 50 needs a size of 51.
    const int needed = address_.index + 1;
    ShowErrorWindow(
        set == 0
            ? FormatMessageText(
                  "エラー：以下の変数の保存領域が確保されていません、通常変数のサイズを%d個に増やしてください", needed)
            : FormatMessageText(
                  "エラー：以下の変数の保存領域が確保されていません、予備変数%dのサイズを%d個に増やしてください", set,
                  needed),
        GetErrorLocationText(), FormatMessageText("格納先 %d", id_));
    return false;
  }

  // Held by reference, so a Variable must not outlive the context it was made from.
  const WorldContext& context_;
  VariableStore& store_;
  VariableId id_;
  VariableAddress address_;
  int mapId_;
};

}  // namespace

int GetVariableNumber(const WorldContext& context, VariableId id, const VariableScope& scope) {
  // Plain numbers, negative ones included, come back before anything is looked up.
  if (id < variable_id::kFirst) return id;
  const Variable variable(context, id, scope);
  if (!variable.CanRead()) return 0;
  if (!variable.IsText()) return variable.Number();
  // A text is not converted, even if it consists of digits: it is reported and reads as 0.
  variable.RefuseId();
  return 0;
}

void SetVariableNumber(const WorldContext& context, VariableId id, int value, const VariableScope& scope) {
  const Variable variable(context, id, scope);
  if (!variable.CanWrite()) return;
  if (!variable.IsText()) return variable.SetNumber(value);
  Variable::Refuse(FormatMessageText("格納先 %d 代入値 %d  変数処理:エラー、代入できません", id, value));
}

std::string GetVariableString(const WorldContext& context, VariableId id, const VariableScope& scope) {
  const Variable variable(context, id, scope);
  if (!variable.CanRead()) return std::string(kErrorText);
  // Cells go to Text() whatever they hold, which leaves numeric and missing ones to the database.
  // Anything else that is no text becomes digits, so the literal 42 gives "42".
  return variable.IsText() || variable.IsCell() ? variable.Text() : std::to_string(variable.Number());
}

void SetVariableString(const WorldContext& context, VariableId id, std::string text, const VariableScope& scope) {
  const Variable variable(context, id, scope);
  if (!variable.CanWrite()) return;
  // The text is moved from only on this return, so the message below still has it whole.
  if (variable.IsText() || variable.IsCell()) return variable.SetText(std::move(text));
  Variable::Refuse(FormatMessageText(
      "格納先 %d 代入値「%s」  文字列操作：「文字列」を格納すべき場所に「変数」を代入しようとしました", id, text));
}

bool IsStringVariable(const WorldContext& context, VariableId id, const VariableScope& scope) {
  // Reports nothing and does not ask whether the variable exists: an undeclared string variable
  // still counts as a text.
  return Variable(context, id, scope).IsText();
}

bool Holds(const WorldContext& context, const Condition& condition, const VariableScope& scope) {
  // Read in a statement of its own to fix the order: a read can draw a random number or open the
  // error window, and function arguments are evaluated in no set order.
  const int left = GetVariableNumber(context, condition.left, scope);
  return Compare(left, condition.comparison, GetVariableNumber(context, condition.right, scope));
}

}  // namespace kest
