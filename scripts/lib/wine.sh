# A private session folder with its own Wine prefix, copied from the template that scripts/setup makes with both of
# Wine's halves. Everything started in it ends when the script does. Nothing runs in ~/.wine: one made before Wine's
# 32-bit side was installed cannot start even a 64-bit program.

SERVERS=() SOCKETS=

start_session() {
  local template entry
  template=$(recipe_folder wine_prefix x86_64)
  # Beside the template, since the bulk of the prefix is hard-linked.
  SESSION=$(mktemp -d "$KEST_CACHE/session.XXXXXX")
  trap end_session EXIT
  trap 'exit 130' INT TERM

  export WINEPREFIX=$SESSION/prefix KEST_SESSION=$SESSION LC_ALL=C.UTF-8
  mkdir -p "$WINEPREFIX/drive_c"
  cp -a "$template"/{*.reg,.update-timestamp,dosdevices} "$WINEPREFIX/"
  for entry in "$template"/drive_c/*; do cp -al "$entry" "$WINEPREFIX/drive_c/"; done
}

# True inside a session that start_session made, in this process or one that started it.
in_session() { [[ ${KEST_SESSION:-} && ${WINEPREFIX:-} == "$KEST_SESSION/prefix" && -d $WINEPREFIX ]]; }

# A Windows process under Wine now and then fails to start, with no output, when its randomly placed first mappings
# take the address of the shared user data ("failed to map the shared user data"). A fixed layout avoids that; the
# programs and their children inherit it.
without_address_randomisation() { setarch "$(uname -m)" --addr-no-randomize "$@"; }

# Starts Wine's own processes now, detached, so that they hold no pipe of the first program that needs them. Making a
# hidden window, as rundll32 does, starts Wine's desktop; the idle command prompt then keeps it open between programs.
start_wine() {
  mkfifo "$SESSION/silence"
  without_address_randomisation wine cmd /k 'start /wait rundll32 & echo >C:\ready' <>"$SESSION/silence" &>"$SESSION/wine.log" &
  await Wine test -e "$WINEPREFIX/drive_c/ready"
}

# start_server COMMAND...
start_server() {
  "$@" </dev/null &>"$SESSION/$1.log" &
  SERVERS+=($!)
}

# await DESCRIPTION COMMAND...: until the command succeeds.
await() {
  local deadline=$((SECONDS + 60))
  until "${@:2}" &>/dev/null; do
    ((SECONDS < deadline)) || { tail "$SESSION"/*.log >&2; fail "$1 did not start"; }
    sleep 0.05
  done
}

end_session() {
  wineserver --kill 2>/dev/null || true
  wineserver --wait || true
  if ((${#SERVERS[@]})); then
    kill "${SERVERS[@]}" 2>/dev/null || true
    wait "${SERVERS[@]}" 2>/dev/null || true
  fi
  rm -rf "$SESSION" ${SOCKETS:+"$SOCKETS"}
}
