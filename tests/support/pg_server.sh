#!/usr/bin/env bash
# A throwaway database server for the server tests: a cluster made with initdb in a temporary
# folder, listening on a free local port and on a socket in that folder, owned by an
# unprivileged user when run as root (the server refuses to run as root; CI runs as root).
#   pg_server.sh start <state file>   writes the connection string to the state file
#   pg_server.sh stop <state file>    stops the server and removes its folder
set -euo pipefail
action=$1
state=$2
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bin" ] || { echo "pg_server.sh: no PostgreSQL server installed (package postgresql)" >&2; exit 1; }

owner=
if [ "$(id -u)" -eq 0 ]; then
  # The package's own system user, made when the server package was installed.
  owner=postgres
  id -u "$owner" >/dev/null 2>&1 || { echo "pg_server.sh: no user $owner to run the server as" >&2; exit 1; }
fi
as_owner() {
  if [ -n "$owner" ]; then runuser -u "$owner" -- "$@"; else "$@"; fi
}

stop() {
  [ -f "$state.dir" ] || return 0
  local dir
  dir=$(cat "$state.dir")
  if [ -d "$dir/data" ]; then
    (cd "$dir" && as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1) || true
  fi
  rm -rf "$dir"
  rm -f "$state" "$state.dir"
}

case "$action" in
  start)
    stop
    dir=$(mktemp -d /tmp/kolmirt-server.XXXXXX)
    chmod 755 "$dir"
    [ -z "$owner" ] || chown "$owner:" "$dir"
    echo "$dir" >"$state.dir"
    cd "$dir"
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    as_owner "$bin/initdb" -D "$dir/data" -U kolmirt --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    # Each line of the log names its database, so that a test finds what its own clients did.
    cat >>"$dir/data/postgresql.conf" <<CONF
port = $port
unix_socket_directories = '$dir'
listen_addresses = '127.0.0.1'
fsync = off
max_connections = 200
log_line_prefix = '%m [%p] %d '
CONF
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null ||
      { cat "$dir/server.log" >&2; exit 1; }
    echo "host=$dir port=$port user=kolmirt dbname=postgres" >"$state"
    ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop <state file>" >&2; exit 2 ;;
esac
