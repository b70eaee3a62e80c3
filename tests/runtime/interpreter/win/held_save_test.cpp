#include <windows.h>

#include <filesystem>

#include "../events.h"

namespace kest {
namespace {

// As a backup or a virus scanner might hold it.
TEST(HeldSave, IsNeitherReplacedNorTakenForBroken) {
  EventStage stage;
  stage.Run({Set(kA, 1), Save(0)});
  const HANDLE held = CreateFileW(L"Save/SaveData00.sav", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  stage.Run({Set(kA, 2), Save(0)});
  EXPECT_THAT(TakeErrors(stage), HasSubstr("could not be saved"));
  stage.Run(Load(0));
  EXPECT_THAT(TakeErrors(stage), HasSubstr("Cannot access file"));
  CloseHandle(held);

  stage.Run(Load(0));
  EXPECT_EQ(stage.Number(kA), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("Save"), {}), 1);
}

// Windows refuses to replace a read-only file; so must the save under Wine run by the superuser.
TEST(ReadOnlySave, IsKeptAndThePlayerIsTold) {
  EventStage stage;
  stage.Run({Set(kA, 1), Save(0)});
  ASSERT_TRUE(SetFileAttributesW(L"Save/SaveData00.sav", FILE_ATTRIBUTE_READONLY));
  stage.Run({Set(kA, 2), Save(0)});
  EXPECT_THAT(TakeErrors(stage), HasSubstr("access permissions"));

  stage.Run({Set(kA, 0), Load(0)});
  EXPECT_EQ(stage.Number(kA), 1);
  EXPECT_EQ(TakeErrors(stage), "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("Save"), {}), 1);
  SetFileAttributesW(L"Save/SaveData00.sav", FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace kest
