# Makes the Wine prefix of which every test session gets a throw-away copy.
# Arguments: the architecture and the folder to make it in.
source "$(dirname "$0")/../lib/common.sh"

export WINEPREFIX=$2 WINEARCH=win64 HOME=$PWD LC_ALL=C.UTF-8
unset DISPLAY
quietly wine wineboot --init

setting() { quietly wine reg add "$1" /v "$2" /t "$3" /d "$4" /f; }
# A crash ends the program instead of waiting behind a dialog.
setting 'HKCU\Software\Wine\WineDbg' ShowCrashDialog REG_DWORD 0
# Windows' Japanese fonts, by both their names.
for font in 'MS Gothic' 'ＭＳ ゴシック' 'MS Mincho' 'ＭＳ 明朝'; do
  setting 'HKCU\Software\Wine\Fonts\Replacements' "$font" REG_SZ 'VL Gothic'
done
for font in 'MS PGothic' 'ＭＳ Ｐゴシック' 'MS UI Gothic' Meiryo 'メイリオ'; do
  setting 'HKCU\Software\Wine\Fonts\Replacements' "$font" REG_SZ 'VL PGothic'
done
wineserver --wait
# Both halves, 64-bit and 32-bit: Wine cannot start a 32-bit program in a prefix made without its 32-bit side.
[[ -f $WINEPREFIX/drive_c/windows/syswow64/kernel32.dll ]] || fail "Wine's 32-bit side is missing: install wine32:i386"

# Copies share these files by hard link, so Wine must never refresh them.
echo disable >"$WINEPREFIX/.update-timestamp"
find "$WINEPREFIX/drive_c/users" -type l -delete
