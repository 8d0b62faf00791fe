#!/usr/bin/env bash
# Checks the Windows installer under Wine, in a prefix of its own that goes
# away afterwards:
#   tests/scripts/windows_install_check.sh INSTALLER.exe PORTABLE.zip
# (both from scripts/package --windows). On a system set to English the
# installer's first page is English. The installer runs silently (/S);
# Program Files then holds exactly the zip's files and the uninstaller, the
# Start menu the program's entries with their Chinese names, Apps & Features
# the entry with publisher, version, icon and uninstaller; the installed
# program starts and keeps running for a few seconds; the uninstaller runs
# silently and leaves no file, shortcut or key of the installation behind.
# The user's remembered choices and record of applications stay, as Windows
# programs usually leave a user's data. Last, on a system set to Chinese,
# the installer is walked through its pages as a user pressing the default
# button would (installer_pages.cpp beside this script reads each page's
# controls): its pages are Chinese, the licence page shows LICENSE, and the
# finish page's ticked "run" box starts the program. What the pages look
# like is not seen here: a screenshot under Xvfb shows that. The prefix
# draws with Wine's null display driver: no window needs an X server.
set -euo pipefail
usage() { local code=${1:-2}; echo "usage: tests/scripts/windows_install_check.sh INSTALLER.exe PORTABLE.zip" >&$((code ? 2 : 1)); exit "$code"; }
case "${1:-}" in -h|--help) usage 0 ;; esac
[[ $# -eq 2 && -f $1 && -f $2 ]] || usage
installer=$(realpath "$1")
portable=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
licence="$here/../../LICENSE"

wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
WINEPREFIX=$(mktemp -d /tmp/trialdesk-install.XXXXXX)
export WINEPREFIX WINEDEBUG=-all
# Ends this prefix's Wine processes (only those: the server is the prefix's own).
trap 'timeout 30 "$wineserver" -k 2>/dev/null; rm -rf "$WINEPREFIX"' EXIT

failed=0
fail() { echo "FAIL: $*"; failed=1; }
# Waits for every process of the prefix to end, the registry written out.
settle() { timeout 120 "$wineserver" -w || fail "Wine processes still running after two minutes"; }
# A key's values as `reg export` writes them (UTF-16), in UTF-8; empty when there is no key.
key_values() {
    local file="$WINEPREFIX/drive_c/export.reg"
    rm -f "$file"
    timeout 60 "$wine64" reg export "$1" 'C:\export.reg' /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r'
}

echo "== a Wine prefix of its own: $WINEPREFIX"
# While Wine makes the prefix, the program that walks the installer's pages.
pages="$WINEPREFIX/installer_pages.exe"
x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -static -municode -o "$pages" "$here/installer_pages.cpp" &
compiling=$!
timeout 120 "$wine64" wineboot --init >/dev/null 2>&1
wait "$compiling" || fail "installer_pages.cpp does not compile"
# A system set to Chinese: Wine takes the system's language from the name of
# the C library's locale, and the character set of file names from the
# locale's (UTF-8); with a name the C library does not know, the pages are
# Chinese but no Chinese file name is made (no Start-menu entry). Debian
# makes no zh_CN locale unless asked: C.UTF-8's under that name stands in,
# as Wine's own tables give the rest.
mkdir "$WINEPREFIX/locales"
cp -r /usr/lib/locale/C.utf8 "$WINEPREFIX/locales/zh_CN.UTF-8"
timeout 60 "$wine64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
# A remembered choice, as the program leaves one.
choices='HKCU\Software\TrialDesk\TrialDesk'
timeout 60 "$wine64" reg add "$choices\\account" /v name /d demo /f >/dev/null
settle

program_files="$WINEPREFIX/drive_c/Program Files/TrialDesk"
# The installer's Start-menu folder is named for the program, as Apps & Features names it.
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/TrialDesk 试用助手"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TrialDesk Installation'
version=$(basename "$installer" | sed -n 's/^TrialDesk-\(.*\)-win64\.exe$/\1/p')
[[ -n $version ]] || fail "$installer is not named TrialDesk-<version>-win64.exe"

# Walks the installer through at most $1 pages in the locale $2 (see
# installer_pages.cpp), its report in UTF-8 with Unix line ends.
walk() {
    local status=0
    timeout 120 env LOCPATH="$WINEPREFIX/locales" LC_ALL="$2" "$wine64" "$pages" "$1" "Z:${installer//\//\\}" \
        >"$WINEPREFIX/walk.txt" 2>&1 || status=$?
    tr -d '\r' <"$WINEPREFIX/walk.txt"
    [[ $status -eq 0 ]] || echo "(installer_pages.exe ended with status $status)"
}

echo "== its first page on a system set to English"
shown=$(walk 1 C.UTF-8)
for text in 'title: TrialDesk 试用助手 Setup' 'Welcome to TrialDesk 试用助手 Setup'; do
    grep -qF "$text" <<<"$shown" || fail "the English first page lacks \"$text\": ${shown:0:600}"
done

echo "== installing silently: $(basename "$installer")"
timeout 120 "$wine64" "$installer" /S || fail "the installer exited with status $?"
settle

# Program Files: the zip's files, and the uninstaller.
expected=$( (cmake -E tar tf "$portable" | sed -n 's|^[^/]*/\(.\+\)$|\1|p'; echo Uninstall.exe) | sort)
installed=$( (cd "$program_files" 2>/dev/null && find . -type f | sed 's|^\./||') | sort)
[[ $installed == "$expected" ]] || fail "Program Files holds [$(echo $installed)], not the zip's files and the uninstaller [$(echo $expected)]"
grep -qx trialdesk.exe <<<"$expected" || fail "the packages hold no trialdesk.exe"
grep -qx LICENSE.txt <<<"$expected" || fail "the packages hold no LICENSE.txt"

# The Start menu: the program under its Chinese name, the demo service, the uninstaller.
links=("TrialDesk 试用助手.lnk" "TrialDesk 演示服务.lnk" "卸载 TrialDesk 试用助手.lnk")
check_links() {
    local link
    for link in "${links[@]}"; do
        [[ -f $start_menu/$link ]] || fail "$1: no Start-menu entry $link: $(ls "$start_menu" 2>/dev/null | tr '\n' ' ')"
    done
    [[ $(ls "$start_menu" 2>/dev/null | wc -l) -eq ${#links[@]} ]] ||
        fail "$1: the Start menu holds other than ours: $(ls "$start_menu" 2>/dev/null | tr '\n' ' ')"
    grep -qaF 'C:\Program Files\TrialDesk\Uninstall.exe' "$start_menu/${links[2]}" 2>/dev/null ||
        fail "$1: ${links[2]} does not start the uninstaller"
}
check_links "installed silently"

# Apps & Features.
entry=$(key_values "$uninstall_key")
display_name="TrialDesk 试用助手"
for value in "\"DisplayName\"=\"$display_name\"" "\"Publisher\"=\"TrialDesk\"" "\"DisplayVersion\"=\"$version\"" \
             '"DisplayIcon"="C:\\Program Files\\TrialDesk\\trialdesk' \
             '"UninstallString"="\"C:\\Program Files\\TrialDesk\\Uninstall.exe\""'; do
    grep -qF "$value" <<<"$entry" || fail "Apps & Features entry lacks $value: ${entry:0:600}"
done

program=trialdesk.exe
echo "== starting the installed $program for five seconds"
"$wine64" "C:\\Program Files\\TrialDesk\\$program" >"$WINEPREFIX/program.log" 2>&1 &
started=$!
sleep 5
if kill -0 "$started" 2>/dev/null; then
    echo "   still running"
else
    wait "$started"; fail "$program ended within five seconds with status $?: $(head -c 400 "$WINEPREFIX/program.log")"
fi
timeout 30 "$wineserver" -k 2>/dev/null || true
wait "$started" 2>/dev/null || true

echo "== uninstalling silently"
timeout 120 "$wine64" "C:\\Program Files\\TrialDesk\\Uninstall.exe" /S || fail "the uninstaller exited with status $?"
settle
[[ ! -e $program_files ]] || fail "left in Program Files: $(cd "$program_files" && find . | tr '\n' ' ')"
[[ ! -e $start_menu ]] || fail "left in the Start menu: $(ls "$start_menu" | tr '\n' ' ')"
# The user's own data stays, as the remembered choices do: the record of
# applications in AppData\Local\TrialDesk, which the program started above
# made.
left=$(find "$WINEPREFIX/drive_c" -path '*/AppData/Local/TrialDesk' -prune -o \
            \( -iname '*trialdesk*' -o -iname '*试用助手*' -o -iname '*演示服务*' \) -print)
[[ -z $left ]] || fail "files of ours left: $left"
[[ -z $(key_values "$uninstall_key") ]] || fail "the Apps & Features entry is left"
[[ -z $(key_values 'HKLM\Software\TrialDesk') ]] || fail "the installer's own key is left"
grep -qF '"name"="demo"' <<<"$(key_values "$choices")" || fail "the remembered choices went with the program"
[[ -n $(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/TrialDesk/apply-record.tsv') ]] ||
    fail "the record of applications went with the program"

echo "== installing on a system set to Chinese, page by page"
shown=$(walk 12 zh_CN.UTF-8)
# Each page as the report has it: from its "== page" line to the next.
page_with() { awk -v text="$1" '/^== /{if (found) exit; page=""} {page=page $0 "\n"} index($0, text){found=1} END{if (found) printf "%s", page}' <<<"$shown"; }
for text in 'title: TrialDesk 试用助手 安装' '欢迎使用 TrialDesk 试用助手 安装程序'; do
    grep -qF "$text" <<<"$shown" || fail "the Chinese pages lack \"$text\": ${shown:0:600}"
done
licence_page=$(page_with 'Static 1037: 许可证协议')
[[ -n $licence_page ]] || fail "no Chinese licence page: ${shown:0:1200}"
[[ $licence_page == *"RichEdit20W 1000: $(cat "$licence")"* ]] || fail "the licence page does not show LICENSE: ${licence_page:0:1200}"
grep -qF 'Button 1: 我接受(&I)' <<<"$licence_page" || fail "the licence page asks no agreement in Chinese: ${licence_page:0:600}"
finish_page=$(page_with '安装程序结束')
grep -qF 'Button 1203: [x] 运行 TrialDesk 试用助手(&R)' <<<"$finish_page" ||
    fail "the finish page offers no ticked \"运行 TrialDesk 试用助手\": ${finish_page:-${shown: -800}}"
grep -qx 'trialdesk.exe' <<<"$(sed -n '/^== processes$/,$p' <<<"$shown")" ||
    fail "finishing did not start trialdesk.exe: $(sed -n '/^== processes$/,$p' <<<"$shown" | tr '\n' ' ')"
check_links "installed in Chinese"

if [[ $failed -eq 0 ]]; then echo "windows install check: passed"; else echo "windows install check: FAILED"; fi
exit $failed
