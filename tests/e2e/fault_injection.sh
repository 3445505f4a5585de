#!/usr/bin/env bash
# What a failing disk leaves behind. The program runs headless with the failing_io library
# preloaded (it makes write/fsync/rename/link fail on demand, only under one folder), and
# after every fault the old file must still be there byte for byte, or the whole new one,
# never a cut-short one; the failure must be reported with the 300 Hz tone; and no
# temporary file may be left over. Then a kill -9 in the middle of a large conversion, and
# a read-only folder (a read-only bind mount: the tests run as root, where permission bits
# do not stop a write).
#   fault_injection.sh VELDMARK_BINARY DEMO_DIR [FAILING_IO_LIBRARY]
set -euo pipefail
export LC_ALL=C
# A sanitizer build wants its runtime first among the libraries; the preloaded one is first.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

BIN=$(realpath "${1:?usage: $0 VELDMARK_BINARY DEMO_DIR [FAILING_IO_LIBRARY]}")
DEMO=$(realpath "${2:?usage: $0 VELDMARK_BINARY DEMO_DIR [FAILING_IO_LIBRARY]}")
[ -x "$BIN" ] || { echo "FAIL: $BIN is not built"; exit 1; }
SHIM=${3:-$(dirname "$BIN")/libveldmark_failing_io.so}
[ -f "$SHIM" ] || { echo "FAIL: $SHIM is not built"; exit 1; }
SHIM=$(realpath "$SHIM")
WORK=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/veldmark-fault.XXXXXX")")
KILLED=""
cleanup() {
  [ -n "$KILLED" ] && kill -9 "$KILLED" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

failures=0
CASE=""
fail() {
  echo "FAIL [$CASE]: $*"
  failures=$((failures + 1))
}

RUN="$WORK/run"
DATA="$RUN/data"
TONES="$WORK/tones"
fresh() {
  rm -rf "$RUN" "$TONES"
  mkdir "$RUN"
  cp -R "$DEMO/." "$RUN/"
  chmod -R u+w "$RUN"
}

# run KEYS [VAR=VALUE...]: the program on KEYS with the faults named, in the workspace. The
# seed is fixed so that random spectra, and so the sizes of the files written, repeat.
run() {
  local keys=$1
  shift
  (cd "$RUN" && env FAILIO_DIR="$RUN" "$@" LD_PRELOAD="$SHIM" \
    "$BIN" --headless --seed 7 --keys "$keys" --tones "$TONES") || fail "exit status $?"
}

had_tone() { [ -f "$TONES" ] && grep -q "^$1 " "$TONES"; }
expect_failure_tone() { had_tone 300 || fail "no 300 Hz tone (tones: $(tr '\n' ' ' <"$TONES" 2>/dev/null))"; }
expect_no_failure_tone() { ! had_tone 300 || fail "unexpected 300 Hz tone"; }
same_bytes() { cmp -s "$1" "$2" || fail "$(basename "$2") is not $3"; }
no_temporaries() {
  local left
  left=$(find "$@" -maxdepth 1 -name '.*' ! -name . | tr '\n' ' ')
  [ -z "$left" ] || fail "temporary files left: $left"
}

# --- File > Save over an existing file ---------------------------------------------------
# GAUSS.VLM is loaded and saved as LINEAR.VLM (Replace: Y). An older LINEAR.BAK is there,
# which the save removes before it keeps the current LINEAR.VLM as the backup.
SAVE_KEYS="{Down}{Enter}GAUSS.VLM{Enter}{Up}{Enter}LINEAR.VLM{Enter}Y"
# what LINEAR.VLM is after | what LINEAR.BAK is after | faults. A link failing with EIO
# stands for a file system without links: the backup is then a copy, written first.
save_cases=(
  "new|old|"
  "old|old|FAILIO_WRITE_BYTES=100"
  "old|old|FAILIO_WRITE_CALL=1 FAILIO_ERRNO=EIO"
  "old|old|FAILIO_FSYNC_CALL=1 FAILIO_ERRNO=EIO"
  "old|old|FAILIO_RENAME_CALL=1"
  "old|none|FAILIO_LINK_CALL=1"
  "new|old|FAILIO_LINK_CALL=1 FAILIO_ERRNO=EIO"
  "old|none|FAILIO_LINK_CALL=1 FAILIO_ERRNO=EIO FAILIO_WRITE_BYTES=10"
  "old|old|FAILIO_LINK_CALL=1 FAILIO_ERRNO=EIO FAILIO_WRITE_CALL=2"
)
for row in "${save_cases[@]}"; do
  IFS='|' read -r want_vlm want_bak faults <<<"$row"
  CASE="save ${faults:-no fault}"
  fresh
  printf 'older backup\r\n' >"$DATA/LINEAR.BAK"
  cp "$DATA/LINEAR.VLM" "$WORK/old.vlm"
  # shellcheck disable=SC2086 # the faults are separate assignments
  run "$SAVE_KEYS" $faults
  if [ "$want_vlm" = new ]; then
    same_bytes "$DEMO/data/GAUSS.VLM" "$DATA/LINEAR.VLM" "the whole new file"
    expect_no_failure_tone
  else
    same_bytes "$WORK/old.vlm" "$DATA/LINEAR.VLM" "the old file"
    expect_failure_tone
  fi
  if [ "$want_bak" = old ]; then
    same_bytes "$WORK/old.vlm" "$DATA/LINEAR.BAK" "the old file"
  elif [ -e "$DATA/LINEAR.BAK" ]; then
    fail "LINEAR.BAK left after the backup failed: $(head -c 40 "$DATA/LINEAR.BAK")"
  fi
  no_temporaries "$DATA"
done

# --- Options > Save conf. ----------------------------------------------------------------
CONF_KEYS="{Left}{Up}{Enter}"
conf_cases=(
  ""
  "FAILIO_WRITE_BYTES=100"
  "FAILIO_WRITE_CALL=1 FAILIO_ERRNO=EIO"
  "FAILIO_FSYNC_CALL=1 FAILIO_ERRNO=EIO"
  "FAILIO_RENAME_CALL=1"
)
for faults in "${conf_cases[@]}"; do
  CASE="save conf. ${faults:-no fault}"
  fresh
  inode=$(stat -c %i "$RUN/MOLVIRA.CFG")
  # shellcheck disable=SC2086
  run "$CONF_KEYS" $faults
  same_bytes "$DEMO/MOLVIRA.CFG" "$RUN/MOLVIRA.CFG" "the old file"
  if [ -z "$faults" ]; then
    # A new file took the name: the save really happened.
    [ "$(stat -c %i "$RUN/MOLVIRA.CFG")" != "$inode" ] || fail "MOLVIRA.CFG was not written"
    expect_no_failure_tone
  else
    [ "$(stat -c %i "$RUN/MOLVIRA.CFG")" = "$inode" ] || fail "MOLVIRA.CFG was replaced"
    expect_failure_tone
  fi
  no_temporaries "$RUN" "$DATA"
done

# --- Convert > Import over an existing output ---------------------------------------------
IMPORT_KEYS="{Right}{Right}{Right}{Right}{Right}{Enter}pts.txt{Enter}{Enter}"
# pts.txt holds LINES lines "i 3i"; the output is pts.VLM, "MOLVIRA" and the same points.
make_input() {
  awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) printf "%d %d\n", i % 10000, (3 * i) % 30000 }' >"$DATA/pts.txt"
  awk -v n="$1" 'BEGIN { printf "MOLVIRA\r\n"; for (i = 1; i <= n; i++) printf "%d %d\r\n", i % 10000, (3 * i) % 30000 }' >"$WORK/pts.want"
}
# lines of input | faults (the large input needs several writes: the writer buffers 1 MB)
import_cases=(
  "20|"
  "20|FAILIO_WRITE_BYTES=30"
  "20|FAILIO_WRITE_CALL=1 FAILIO_ERRNO=EIO"
  "20|FAILIO_FSYNC_CALL=1 FAILIO_ERRNO=EIO"
  "20|FAILIO_RENAME_CALL=1"
  "300000|FAILIO_WRITE_BYTES=1500000"
  "300000|FAILIO_WRITE_CALL=2 FAILIO_ERRNO=EIO"
)
for row in "${import_cases[@]}"; do
  IFS='|' read -r lines faults <<<"$row"
  CASE="import $lines lines ${faults:-no fault}"
  fresh
  make_input "$lines"
  printf 'MOLVIRA\r\n1 1\r\n' >"$DATA/pts.VLM"
  cp "$DATA/pts.VLM" "$WORK/old.vlm"
  # shellcheck disable=SC2086
  run "$IMPORT_KEYS" $faults
  if [ -z "$faults" ]; then
    same_bytes "$WORK/pts.want" "$DATA/pts.VLM" "the whole new file"
    expect_no_failure_tone
  else
    same_bytes "$WORK/old.vlm" "$DATA/pts.VLM" "the old file"
    expect_failure_tone
  fi
  no_temporaries "$DATA"
done

# --- shared by the writers of regression files and numbered series ------------------------
# regression_of TARGET VLM: the regression file a spectrum file gives, made here from the
# file itself: the heading lines of MOLVIRA.CFG, then every point from the first one with
# counts, as " x      y" (1), "x,y" (2) or "x-y" (3), each line ended by CR LF.
regression_of() {
  {
    awk '{ sub(/\r$/, "") } /^--- END/ { on = 0 } on { printf "%s\r\n", $0 } /^--- BEGIN/ { on = 1 }' "$RUN/MOLVIRA.CFG"
    awk -v t="$1" 'NR > 1 { sub(/\r$/, ""); if ($2 != 0) seen = 1
      if (!seen) next
      if (t == 1) printf " %s      %s\r\n", $1, $2; else if (t == 2) printf "%s,%s\r\n", $1, $2; else printf "%s-%s\r\n", $1, $2 }' "$2"
  }
}
# An old file of NAME in the data folder, kept aside in $WORK/old/NAME to compare with.
old_file() {
  mkdir -p "$WORK/old"
  printf 'old %s\r\n' "$1" >"$DATA/$1"
  cp "$DATA/$1" "$WORK/old/$1"
}
still_old() { same_bytes "$WORK/old/$1" "$DATA/$1" "the old file"; }

# --- Produce > Regression over an existing output -------------------------------------------
# GAUSS.VLM is loaded and its regression file made with an open end channel; the extension
# is the Regression setting's (the first number of its line in MOLVIRA.CFG).
REGRESSION_KEYS="{Down}{Enter}GAUSS.VLM{Enter}{Left}{Left}{Left}{Enter}{Enter}"
# setting | faults
regression_cases=(
  "1|"
  "2|"
  "3|"
  "1|FAILIO_WRITE_BYTES=100"
  "1|FAILIO_WRITE_CALL=1 FAILIO_ERRNO=EIO"
  "1|FAILIO_FSYNC_CALL=1 FAILIO_ERRNO=EIO"
  "1|FAILIO_RENAME_CALL=1"
  "3|FAILIO_WRITE_BYTES=100"
)
extensions=("" ROZ MRT TOV)
for row in "${regression_cases[@]}"; do
  IFS='|' read -r target faults <<<"$row"
  out=GAUSS.${extensions[$target]}
  CASE="regression $out ${faults:-no fault}"
  fresh
  sed -i "s/^1 \(1 60 \)/$target \1/" "$RUN/MOLVIRA.CFG"
  grep -q "^$target 1 60 " "$RUN/MOLVIRA.CFG" || fail "no Regression setting $target in MOLVIRA.CFG"
  old_file "$out"
  # shellcheck disable=SC2086
  run "$REGRESSION_KEYS" $faults
  if [ -z "$faults" ]; then
    regression_of "$target" "$DATA/GAUSS.VLM" >"$WORK/want"
    same_bytes "$WORK/want" "$DATA/$out" "the whole new file"
    expect_no_failure_tone
  else
    still_old "$out"
    expect_failure_tone
  fi
  same_bytes "$DEMO/data/GAUSS.VLM" "$DATA/GAUSS.VLM" "the loaded spectrum untouched"
  no_temporaries "$DATA"
done

# --- Produce > Sub-files over existing files ------------------------------------------------
# GAUSS.VLM is divided into SUB01..SUB03.VLM, all three there before. The files are written
# one after the other at the end, so a fault in file k leaves files 1..k-1 whole and new,
# and file k and the later ones old. A file holds at least 7 and at most 9 bytes for each of
# GAUSS's 201 points (counts up to 995) after its 9-byte first line: 2000 bytes in all end
# inside the second file.
SUBFILE_KEYS="{Down}{Enter}GAUSS.VLM{Enter}{Left}{Left}{Left}{Up}{Enter}3{Enter}SUB{Enter}"
# files new after | faults
subfile_cases=(
  "3|"
  "0|FAILIO_WRITE_CALL=1 FAILIO_ERRNO=EIO"
  "1|FAILIO_WRITE_BYTES=2000"
  "1|FAILIO_WRITE_CALL=2 FAILIO_ERRNO=EIO"
  "2|FAILIO_FSYNC_CALL=5 FAILIO_ERRNO=EIO"
  "1|FAILIO_RENAME_CALL=2"
)
# whole_share FILE: the first line, then GAUSS's x values in order, each with a share of
# its counts.
whole_share() {
  awk 'FNR == NR { if (FNR > 1) { sub(/\r$/, ""); x[FNR] = $1; y[FNR] = $2; n = FNR } next }
       { sub(/\r$/, "") }
       FNR == 1 { bad = $0 != "MOLVIRA"; next }
       { if ($1 != x[FNR] || $2 !~ /^[0-9]+$/ || $2 + 0 > y[FNR] + 0) bad = 1 }
       END { exit bad || FNR != n }' "$DEMO/data/GAUSS.VLM" "$1" || fail "$(basename "$1") is not a whole share of GAUSS.VLM"
}
for row in "${subfile_cases[@]}"; do
  IFS='|' read -r made faults <<<"$row"
  CASE="sub-files ${faults:-no fault}"
  fresh
  for k in 1 2 3; do old_file "SUB0$k.VLM"; done
  # shellcheck disable=SC2086
  run "$SUBFILE_KEYS" $faults
  for k in 1 2 3; do
    if [ "$k" -le "$made" ]; then whole_share "$DATA/SUB0$k.VLM"; else still_old "SUB0$k.VLM"; fi
  done
  if [ -z "$faults" ]; then
    # Nothing lost or made up: the shares add up to the spectrum, point by point.
    paste -d ' ' "$DATA/SUB01.VLM" "$DATA/SUB02.VLM" "$DATA/SUB03.VLM" |
      awk 'NR > 1 { sub(/\r$/, ""); printf "%s %d\r\n", $1, $2 + $4 + $6; next } { print "MOLVIRA\r" }' >"$WORK/sum"
    same_bytes "$DEMO/data/GAUSS.VLM" "$WORK/sum" "the sum of the shares"
    expect_no_failure_tone
  else
    expect_failure_tone
  fi
  no_temporaries "$DATA"
done

# --- Create > More Montecarlos over existing files ------------------------------------------
# Three spectra of 500 events, MC01..MC03.VLM, each followed by its MC0k.ROZ. Old MC01.VLM,
# MC02.VLM and MC02.ROZ are there. Each file is one write, one fsync of the file and one of
# the folder, one rename, in the order MC01.VLM MC01.ROZ MC02.VLM MC02.ROZ MC03.VLM MC03.ROZ.
# The first two files hold about 1420 and 2650 bytes (with the fixed seed always the same):
# 4200 bytes in all end inside MC02.VLM.
SERIES_KEYS="{Left}{Left}{Down}{Down}{Enter}Y3{Enter}500{Enter}MC{Enter}Y{Enter}{Enter}"
# files new after, of the six in order | faults
series_cases=(
  "6|"
  "2|FAILIO_WRITE_CALL=3"
  "2|FAILIO_WRITE_BYTES=4200"
  "2|FAILIO_FSYNC_CALL=5 FAILIO_ERRNO=EIO"
  "2|FAILIO_RENAME_CALL=3"
  "3|FAILIO_WRITE_CALL=4 FAILIO_ERRNO=EIO"
  "3|FAILIO_RENAME_CALL=4"
)
series_files=(MC01.VLM MC01.ROZ MC02.VLM MC02.ROZ MC03.VLM MC03.ROZ)
for row in "${series_cases[@]}"; do
  IFS='|' read -r made faults <<<"$row"
  CASE="more montecarlos ${faults:-no fault}"
  fresh
  for f in MC01.VLM MC02.VLM MC02.ROZ; do old_file "$f"; done
  # shellcheck disable=SC2086
  run "$SERIES_KEYS" $faults
  for i in "${!series_files[@]}"; do
    f=${series_files[$i]}
    if [ "$i" -lt "$made" ]; then
      if [ "${f#*.}" = VLM ]; then
        # A whole spectrum: its first line and all 500 events.
        awk 'NR == 1 { ok = $0 == "MOLVIRA\r"; next } { s += $2 } END { exit !(ok && s == 500) }' "$DATA/$f" ||
          fail "$f is not a whole spectrum of 500 events"
      else
        regression_of 1 "$DATA/${f%.ROZ}.VLM" >"$WORK/want"
        same_bytes "$WORK/want" "$DATA/$f" "the whole regression file of ${f%.ROZ}.VLM"
      fi
    elif [ -e "$WORK/old/$f" ]; then
      still_old "$f"
    elif [ -e "$DATA/$f" ]; then
      fail "$f made after the series stopped"
    fi
  done
  # The simulation sounds 300 Hz itself when a spectrum is done; the failure's tone is the
  # one of 12 units (the demo's unit is 60 ms).
  if [ -z "$faults" ]; then
    ! grep -q '^300 720$' "$TONES" || fail "unexpected failure tone"
  else
    grep -q '^300 720$' "$TONES" || fail "no failure tone (tones: $(tr '\n' ' ' <"$TONES" 2>/dev/null))"
  fi
  no_temporaries "$DATA"
done

# --- kill -9 in the middle of a large conversion -------------------------------------------
# Two ways: stopped by the library at a known point of the writing (2 MB in), and killed
# without it as soon as the temporary file shows, whatever it is doing then. Either way the
# output is the old file or the whole new one; a temporary file may stay behind.
kill_during_import() {
  local how=$1 pid i
  fresh
  make_input 1500000
  printf 'MOLVIRA\r\n1 1\r\n' >"$DATA/pts.VLM"
  cp "$DATA/pts.VLM" "$WORK/old.vlm"
  rm -f "$WORK/stalled"
  if [ "$how" = stalled ]; then
    (cd "$RUN" && exec env FAILIO_DIR="$RUN" FAILIO_STALL_BYTES=2000000 FAILIO_STALL_MARK="$WORK/stalled" \
      LD_PRELOAD="$SHIM" "$BIN" --headless --keys "$IMPORT_KEYS") &
  else
    (cd "$RUN" && exec "$BIN" --headless --keys "$IMPORT_KEYS") &
  fi
  pid=$!
  KILLED=$pid
  for ((i = 0; i < 20000; i++)); do
    if [ "$how" = stalled ]; then [ -e "$WORK/stalled" ] && break
    else compgen -G "$DATA/.pts.VLM.*" >/dev/null && break; fi
    kill -0 "$pid" 2>/dev/null || break
    [ "$how" = stalled ] && sleep 0.01
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  KILLED=""
  if [ "$how" = stalled ] && [ ! -e "$WORK/stalled" ]; then
    fail "the conversion never reached 2 MB"
  fi
  if cmp -s "$WORK/old.vlm" "$DATA/pts.VLM"; then
    echo "  [$CASE] old output kept"
  elif cmp -s "$WORK/pts.want" "$DATA/pts.VLM"; then
    [ "$how" = stalled ] && fail "finished although stopped"
    echo "  [$CASE] the conversion finished before the kill: whole new output"
  else
    fail "pts.VLM is neither the old nor the whole new file ($(stat -c %s "$DATA/pts.VLM") bytes)"
  fi
}
CASE="kill -9 at 2 MB"
kill_during_import stalled
CASE="kill -9 while writing"
kill_during_import timed

# --- a read-only folder ---------------------------------------------------------------------
# run_ro DIR KEYS: the program with DIR mounted read-only (a private mount namespace).
run_ro() {
  local dir=$1 keys=$2
  # The cd comes after the mount: a folder entered before it stays the writable one.
  unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && cd "$2" && shift 2 && exec "$@"' \
    sh "$dir" "$RUN" "$BIN" --headless --keys "$keys" --tones "$TONES" || fail "exit status $?"
}
probe="$WORK/probe"
mkdir -p "$probe"
if unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && ! touch "$1/x"' sh "$probe" 2>/dev/null; then
  CASE="read-only: save over"
  fresh
  run_ro "$DATA" "$SAVE_KEYS"
  same_bytes "$DEMO/data/LINEAR.VLM" "$DATA/LINEAR.VLM" "the old file"
  [ ! -e "$DATA/LINEAR.BAK" ] || fail "LINEAR.BAK made in a read-only folder"
  expect_failure_tone

  CASE="read-only: save as new"
  fresh
  run_ro "$DATA" "{Down}{Enter}GAUSS.VLM{Enter}{Up}{Enter}NEW.VLM{Enter}"
  [ ! -e "$DATA/NEW.VLM" ] || fail "NEW.VLM made in a read-only folder"
  expect_failure_tone

  CASE="read-only: save conf."
  fresh
  run_ro "$RUN" "$CONF_KEYS"
  same_bytes "$DEMO/MOLVIRA.CFG" "$RUN/MOLVIRA.CFG" "the old file"
  expect_failure_tone

  CASE="read-only: import"
  fresh
  make_input 20
  run_ro "$DATA" "$IMPORT_KEYS"
  [ ! -e "$DATA/pts.VLM" ] || fail "pts.VLM made in a read-only folder"
  expect_failure_tone
else
  echo "SKIP read-only folder: no read-only bind mount here (unshare -m / mount --bind -o ro refused)"
fi

if [ "$failures" -ne 0 ]; then
  echo "FAIL: $failures check(s)"
  exit 1
fi
echo "PASS"
