#!/usr/bin/env bash
# --remote-config: a served "show_ads_gameover" lands in "CounterReset"; a dead address starts the
# game with the defaults and one error line.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/www"
echo '{"show_ads_gameover": 3, "config_test_string": "served"}' > "$work/www/config.json"
# A server on a free port, which it writes into a file once it listens.
python3 - "$work" <<'PY' &
import functools, http.server, sys
work = sys.argv[1]
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
handler = functools.partial(Quiet, directory=f"{work}/www")
with http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler) as httpd:
    open(f"{work}/port.tmp", "w").write(str(httpd.server_address[1]))
    __import__("os").rename(f"{work}/port.tmp", f"{work}/port")
    httpd.serve_forever()
PY
server=$!
for _ in $(seq 100); do [ -f "$work/port" ] && break; sleep 0.05; done
port="$(cat "$work/port")"
"$bin" --headless --seconds 1 --data-dir "$work/served" --remote-config "http://127.0.0.1:$port/config.json" \
  --dump-state "$work/served.json" 2>"$work/served.log"
"$bin" --headless --seconds 1 --data-dir "$work/dead" --remote-config "http://127.0.0.1:$port/missing.json" \
  --dump-state "$work/dead.json" 2>"$work/dead.log"
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
served = json.load(open(f"{work}/served.json"))
assert served["prefs"].get("CounterReset") == 3, served["prefs"]
dead = json.load(open(f"{work}/dead.json"))
assert "CounterReset" not in dead["prefs"], dead["prefs"]
errors = [l for l in open(f"{work}/dead.log") if l.startswith("error: ")]
assert len(errors) == 1 and "Remote configuration" in errors[0], errors
print("remote configuration: ok")
PY
