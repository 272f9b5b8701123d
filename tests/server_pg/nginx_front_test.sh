#!/bin/sh
# The deploy configuration end to end: a throwaway certificate authority and server certificate, two
# zelvano-server processes on one PostgreSQL database, nginx in front of them with deploy/nginx.conf.in,
# and requests over HTTPS with the peer and its name verified, by curl and by the game itself.
# Usage: nginx_front_test.sh SOURCE_DIR ZELVANO_SERVER PG_STATE_FILE ZELVANO_GAME
set -eu
src=$1 server=$2 state=$3 game=$4
name=game.zelvano.test
tmp=$(mktemp -d /tmp/zelvano-front.XXXXXX)
pids=""
fail() { echo "FAIL: $*" >&2; exit 1; }
cleanup() {
  [ -f "$tmp/nginx.pid" ] && kill "$(cat "$tmp/nginx.pid")" 2>/dev/null || true
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  [ -n "${db:-}" ] && psql "$cluster" -qc "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

# Certificates: our own authority signs the front's certificate for $name.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Zelvano test authority" \
  -keyout "$tmp/ca.key" -out "$tmp/ca.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=$name" -keyout "$tmp/server.key" -out "$tmp/server.csr" 2>/dev/null
# The game is pointed at localhost, which needs no name resolved by hand.
printf 'subjectAltName=DNS:%s,DNS:localhost\nextendedKeyUsage=serverAuth\n' "$name" >"$tmp/ext.cnf"
openssl x509 -req -in "$tmp/server.csr" -CA "$tmp/ca.pem" -CAkey "$tmp/ca.key" -CAcreateserial -days 2 \
  -extfile "$tmp/ext.cnf" -out "$tmp/server.pem" 2>/dev/null
chmod 644 "$tmp/server.key"

# One database for both servers.
cluster=$(sed -n 's/^url=//p' "$state")
[ -n "$cluster" ] || fail "no PostgreSQL cluster in $state"
db="front_$$"
psql "$cluster" -qc "CREATE DATABASE $db" >/dev/null
dburl=$(printf '%s' "$cluster" | sed "s|/zelvano?|/$db?|")

export ZELVANO_PASW=front-test-secret
# Each server says which port it got on its first line.
start_server() {
  "$server" --port 0 --db "$dburl" --threads 8 >"$tmp/server$1.out" 2>"$tmp/server$1.err" &
  pids="$pids $!"
}
port_of() {
  for _ in $(seq 100); do
    port=$(sed -n 's|^listening http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$tmp/server$1.out")
    [ -n "$port" ] && { echo "$port"; return 0; }
    sleep 0.1
  done
  cat "$tmp/server$1.err" >&2
  fail "server $1 did not start"
}
start_server 1
pid1=$(echo $pids | cut -d' ' -f1)
port1=$(port_of 1)
start_server 2
port2=$(port_of 2)

# nginx cannot ask for port 0; try a few ports until one is free.
base=$((20000 + $$ % 20000))
for try in 0 1 2 3 4 5 6 7 8 9; do
  port=$((base + try * 7))
  "$src/deploy/render-nginx-conf" --prefix "$tmp" --listen "127.0.0.1:$port" --cert "$tmp/server.pem" \
    --key "$tmp/server.key" --server-name "$name" --workers 1 --keepalive 4 \
    --backend "127.0.0.1:$port1" --backend "127.0.0.1:$port2" >"$tmp/nginx.conf"
  if nginx -p "$tmp" -c "$tmp/nginx.conf" -e "$tmp/error.log" 2>"$tmp/nginx.err"; then break; fi
  grep -q "Address already in use" "$tmp/nginx.err" "$tmp/error.log" 2>/dev/null || { cat "$tmp/nginx.err" >&2; fail "nginx did not start"; }
  port=""
done
[ -n "$port" ] || fail "no free port for nginx"
for _ in $(seq 50); do [ -f "$tmp/nginx.pid" ] && break; sleep 0.1; done

front="https://$name:$port"
secure() { curl -sS --max-time 10 --cacert "$tmp/ca.pem" --resolve "$name:$port:127.0.0.1" "$@"; }

# Accounts made through the front: answers from either backend, all in the one database.
for i in 1 2 3 4 5 6; do
  answer=$(secure -d "COINS=1000&ID_USER=0&PASW=front-test-secret&ID_ONESIGNAL=NULL&INSTALL=0000000000000000000000000000000$i" \
    "$front/user_ini.php")
  echo "$answer" | grep -q '"ID_USER"' || fail "user_ini through the front answered: $answer"
done
token=$(echo "$answer" | sed -n 's/.*"TOKEN":"\([0-9a-f]*\)".*/\1/p')
id=$(echo "$answer" | sed -n 's/.*"ID_USER":"\{0,1\}\([0-9]*\).*/\1/p')
[ ${#token} -eq 64 ] || fail "no token in: $answer"

rank() {
  secure -H "X-Zelvano-Token: $token" \
    -d "ID_USER=$id&COINS=1000&NIVEL=3&EXP=10.5&WIN_XP=20&PASW=front-test-secret&SEQ=$1" "$front/v2_user_rank.php"
}
answer=$(rank 1)
echo "$answer" | grep -q '"acceso"' || fail "ranking upload through the front answered: $answer"

# The same account from a second install id is another account; the same one again is the same.
again=$(secure -d "COINS=1000&ID_USER=0&PASW=front-test-secret&ID_ONESIGNAL=NULL&INSTALL=00000000000000000000000000000006" \
  "$front/user_ini.php")
echo "$again" | grep -q "\"ID_USER\":\"\{0,1\}$id\"\{0,1\}[,}]" || fail "install 6 came back as another account: $again"

# Verification is really on: no authority, or a name the certificate does not carry, gets no answer.
status=0
curl -sS --max-time 10 --resolve "$name:$port:127.0.0.1" -d x=1 "$front/user_ini.php" >/dev/null 2>&1 || status=$?
[ "$status" -eq 60 ] || fail "an unknown authority was accepted (curl status $status)"
status=0
curl -sS --max-time 10 --cacert "$tmp/ca.pem" --resolve "other.zelvano.test:$port:127.0.0.1" -d x=1 \
  "https://other.zelvano.test:$port/user_ini.php" >/dev/null 2>&1 || status=$?
[ "$status" -eq 60 ] || [ "$status" -eq 51 ] || fail "a wrong host name was accepted (curl status $status)"

# Only POSTs to the game's endpoints pass.
code=$(secure -o /dev/null -w '%{http_code}' "$front/user_ini.php")
[ "$code" = 403 ] || fail "a GET got $code"
code=$(secure -o /dev/null -w '%{http_code}' -d x=1 "$front/admin")
[ "$code" = 404 ] || fail "/admin got $code"

# The game's own client through the front: its libcurl transport trusts only our authority and checks
# the name; it makes an account and, on a machine with a tournament running, sends numbered ranking
# uploads. Without the authority it gets nothing through.
"$server" admin --db "$dburl" tournament add CUP 1 now 3600 0 1:5000 >/dev/null
printf '%s\n' "$ZELVANO_PASW" >"$tmp/secret"
play() {
  printf '%s\n' "$@" quit >"$tmp/game.script"
  "$game" --headless --store "$tmp/profile$profile.db" --server "https://localhost:$port/" \
    --server-secret-file "$tmp/secret" $ca --script "$tmp/game.script" 2>"$tmp/game.err"
}
profile=1 ca="--server-ca $tmp/ca.pem"
out=$(play "wait 10" "net wait" "pause" "wait 6" "net wait" "machine 1" "wait 3" "pause" "wait 6" "net wait" \
  "get V0018 int" "get RANK_SEQ int" "net")
account=$(echo "$out" | sed -n 's/^V0018=\([0-9]*\)$/\1/p')
seq=$(echo "$out" | sed -n 's/^RANK_SEQ=\([0-9]*\)$/\1/p')
[ -n "$account" ] && [ "$account" -gt 0 ] || fail "the game made no account through the front: $out"
[ -n "$seq" ] && [ "$seq" -ge 2 ] || fail "the game's ranking uploads did not get through: $out"
echo "$out" | grep -q " failed=0 " || fail "the game's requests failed through the front: $out"
shown=$("$server" admin --db "$dburl" account show "$account")
echo "$shown" | grep -q " seq [1-9]" || fail "the server has no upload of the game's account: $shown"
profile=2 ca=""
out=$(play "wait 10" "net wait" "get V0018 int")
echo "$out" | grep -q "^V0018=0$" || fail "the game trusted the front without its authority: $out"

# One backend gone: the other answers everything.
kill "$pid1"
wait "$pid1" 2>/dev/null || true
# A request already written on a kept connection to the dead one is not sent elsewhere (it is a POST),
# so the game's next try of the same numbered upload is what gets through, as the ranking loop does.
for seq in 2 3 4 5; do
  answer=$(rank "$seq" || true)
  echo "$answer" | grep -q '"acceso"' || answer=$(rank "$seq" || true)
  echo "$answer" | grep -q '"acceso"' || fail "with one backend down, upload $seq answered: $answer"
done
echo "ok: nginx on $port in front of $port1 and $port2; the game made account $account, next upload $seq"
