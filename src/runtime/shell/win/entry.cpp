// The entry point of Engine.exe.
#include <windows.h>

#include "media/base/win/wide.h"
#include "runtime/shell/runtime.h"
#include "runtime/support/text_encoding.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t* commandLine, int) {
  return kest::RunGame(kest::WideToUtf8(varur::FromWide(commandLine)));
}
