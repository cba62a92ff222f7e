# Sourced by scripts/test: a throwaway PostgreSQL cluster in a temporary folder, reached on a
# Unix socket only, for the tests of the table engine's PostgreSQL backend. Exports
# TESS_TEST_PG and stops the cluster when the calling shell exits.
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)
if [ -z "$pg_bin" ]; then
  echo "PostgreSQL's server programs are missing (Debian package postgresql)." >&2
  exit 1
fi
pg_dir=$(mktemp -d /tmp/tessellan-pg.XXXXXX)
# The server refuses to run as root: as root, it runs as the package's own user.
if [ "$(id -u)" -eq 0 ]; then
  id postgres >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin postgres
  chown postgres "$pg_dir"
  as_pg() { runuser -u postgres -- "$@"; }
else
  as_pg() { "$@"; }
fi
chmod 755 "$pg_dir"
pg_stop() {
  as_pg "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pg_dir"
}
trap pg_stop EXIT
as_pg "$pg_bin/initdb" -D "$pg_dir/data" -U tessellan --auth=trust -E UTF8 --locale=C.UTF-8 >"$pg_dir/initdb.log" 2>&1 ||
  { cat "$pg_dir/initdb.log" >&2; exit 1; }
# The server's options, for every start of this cluster. fsync stays off for the tests;
# TESS_PG_FSYNC=on keeps it on, for benchmarks that time what reaches the disk.
pg_options="-c listen_addresses='' -c unix_socket_directories='$pg_dir' -c max_connections=200 -c fsync=${TESS_PG_FSYNC:-off}"
as_pg "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w -o "$pg_options" start >/dev/null ||
  { cat "$pg_dir/server.log" >&2; exit 1; }
"$pg_bin/createdb" -h "$pg_dir" -U tessellan tessellan_test
export TESS_TEST_PG="postgresql:///tessellan_test?host=$pg_dir&user=tessellan"
# pg_ctl for this cluster alone (stop, start, restart), for tests that take the server away
# under a running program: they source this script again for a cluster of their own.
{
  echo '#!/bin/sh'
  if [ "$(id -u)" -eq 0 ]; then printf 'exec runuser -u postgres -- '; else printf 'exec '; fi
  printf '"%s/pg_ctl" -D "%s/data" -l "%s/server.log" -w -o "%s" "$@"\n' "$pg_bin" "$pg_dir" "$pg_dir" \
    "$pg_options"
} >"$pg_dir/pg_ctl"
chmod 755 "$pg_dir/pg_ctl"
export TESS_TEST_PG_CTL="$pg_dir/pg_ctl"
