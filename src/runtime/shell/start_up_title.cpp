#include "runtime/shell/start_up_title.h"

#include "media/library/library.h"
#include "media/window/window.h"
#include "runtime/catalogue/messages.h"
#include "runtime/support/settings.h"
#include "runtime/support/text_operations.h"

namespace kest {

void ShowGameTitle(const BasicData& basic) {
  std::string title(GetMessageText("<TITLE><TITLE_PLUS>　 <SOFT>　 F4:画面変更 / F8:情報変更"));
  title = ReplaceAll(title, "<TITLE>", basic.title);
  title = ReplaceAll(title, "<TITLE_PLUS>", basic.titleSuffix);
  varur::SetWindowTitle(ReplaceAll(title, "<SOFT>", ""));
}

void ShowStartUpGauge(StartUpStep done) {
  std::string title = std::string(GetMessageText("起動中です、初期化処理を行っています")) + " ";
  for (int cell = 1; cell <= static_cast<int>(StartUpStep::kPrecompiled); ++cell)
    title += cell <= static_cast<int>(done) ? GetMessageText("■ ") : GetMessageText("□ ");
  title += "  ";
  if (PlayerSettings().softModeFlag >= 1) title += GetMessageText("【ソフトウェアモード】");
  varur::SetWindowTitle(title);
  varur::PumpWindowMessages();
}

}  // namespace kest
