/*
 * Reads common events, either the whole list or a single event from its own file, and finds them
 * by number or name. Both loads share one template that shows a message box on failure and returns
 * nothing. The Visit functions refuse bad values while decoding, and the list's check that each id
 * equals its place is what lets Find use the id as an index.
 */
#include "runtime/data/common_event.h"

#include <algorithm>
#include <utility>

#include "runtime/catalogue/messages.h"
#include "runtime/data/data_file.h"
#include "runtime/support/errors.h"

namespace kest {
namespace {

// Numbers fill self variables 0 to 4 and texts start at 5, so a sixth number would land on the
// first text.
constexpr int kMaxArgumentsOfKind = 5;
constexpr int kSelfVariableCount = 100;

std::string DescribeFault(FileFault fault, std::string_view name) {
  if (fault == FileFault::kMissing) return FormatMessageText("コモンイベントファイル\n%sが\nありませんでした", name);
  if (fault == FileFault::kDamaged) return FormatMessageText("コモンイベントファイル \"%s\"が破損しています。", name);
  return std::string(GetMessageText("コモンイベントファイルの読み込みに失敗しました。\r\n"
                                    "データのバージョンが違う可能性があります、最新ツールでロードしてください。")) +
         "\r\n\r\n" + std::string(name);
}

template <typename Record>
std::optional<Record> Load(FileKind kind, std::string_view name) {
  auto loaded = ReadRecord<Record>(OpenGameDataFile(kind, name));
  if (loaded) return std::move(*loaded);
  ShowMessageBox(DescribeFault(loaded.error(), name), GetMessageText("コモンイベントデータの読み込みに失敗しました"));
  return std::nullopt;
}

}  // namespace

const CommonEvent* CommonEventList::Find(int id) const {
  // std::cmp_less compares the signed id with the unsigned size by value. The pointer lasts only
  // until the vector changes.
  return id >= 0 && std::cmp_less(id, events.size()) ? &events[id] : nullptr;
}

const CommonEvent* CommonEventList::FindByName(std::string_view name) const {
  // Searching from the back makes the later of two equal names win. An empty name finds nothing,
  // even if unnamed events exist.
  const auto found = std::ranges::find(events.rbegin(), events.rend(), name, &CommonEvent::name);
  return name.empty() || found == events.rend() ? nullptr : &*found;
}

bool LoadCommonEvents(CommonEventList& list) {
  auto loaded = Load<CommonEventList>(FileKind::kCommonEventList, kCommonEventFile);
  if (loaded) list = std::move(*loaded);
  return loaded.has_value();
}

std::optional<CommonEvent> LoadCommonFile(std::string_view name) {
  return Load<CommonEvent>(FileKind::kCommonEvent, name);
}

void Visit(FieldBuffer& buffer, CommonEvent& event) {
  buffer(event.id, event.name, event.trigger, event.condition, event.commands);
  buffer(event.numberArguments, event.textArguments, event.resultVariable, event.selfVariableNames);
  // kCount is no trigger but the bound for the value read.
  buffer.Require(event.id >= 0 && event.id < kMaxCommonEvents && event.trigger < CommonTrigger::kCount);
  buffer.Require(std::max(event.numberArguments, event.textArguments) <= kMaxArgumentsOfKind);
  buffer.Require(event.resultVariable >= -1 && event.resultVariable < kSelfVariableCount);
}

void Visit(FieldBuffer& buffer, CommonEventList& list) {
  int place = 0;
  buffer.List(list.events, [&](CommonEvent& event) {
    buffer(event);
    // Ids must run 0, 1, 2 without gaps or repeats: 0 followed by 2 is refused, since place is 1
    // by then.
    buffer.Require(event.id == place++);
  });
}

}  // namespace kest
