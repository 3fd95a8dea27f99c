#!/usr/bin/env python3
"""Local sample of the Mornix order service.

Stands in for the real service when trying client.exe and in end-to-end
tests.  Python 3 standard library only; binds to 127.0.0.1 only.

    python3 sample_service/service.py [--port 8765] [--state-dir DIR]
"""

import argparse
import base64
import binascii
import collections
import hashlib
import html
import json
import os
import secrets
import signal
import socket
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, quote, unquote, urlsplit

HOST = "127.0.0.1"
DEFAULT_PORT = 8765
COOKIE_NAME = "MornixSession"
DEMO_PASSWORD = "demo"
LOG_LIMIT = 1000
DEFAULT_DOWNLOAD_SIZE = 4096
MAX_DOWNLOAD_SIZE = 64 * 1024 * 1024
BULK_BLOCK = 64 * 1024
MAX_BULK_SIZE = 1024 * 1024 * 1024
REPORT_NAME = "订单报表.xlsx"
REPORT_SIZE = 20000
MAX_BODY = 1024 * 1024

ORDERS = [
    ("MX-1001", "办公椅 × 2", "¥1,280.00", "已发货"),
    ("MX-1002", "显示器支架", "¥349.00", "待付款"),
    ("MX-1003", "A4 打印纸 × 10 箱", "¥560.00", "已完成"),
]


def download_bytes(name, size):
    """The content served by /download/<name>?size=<size>.

    SHA-256 in counter mode: block i is sha256(f"{name}:{size}:{i}") with
    the name UTF-8 encoded, concatenated and cut to `size` bytes.
    """
    out = bytearray()
    prefix = f"{name}:{size}:".encode("utf-8")
    for i in range((size + 31) // 32):
        out += hashlib.sha256(prefix + str(i).encode("ascii")).digest()
    return bytes(out[:size])


def bulk_bytes(name, size):
    """The content served by /download-bulk/<name>?size=<size>, in pieces.

    The first 64 KiB of /download/<name>?size=65536, repeated and cut to `size`
    bytes: cheap to make and to check at any size.
    """
    block = download_bytes(name, BULK_BLOCK)
    for start in range(0, size, BULK_BLOCK):
        yield block[:min(BULK_BLOCK, size - start)]


def content_disposition(name):
    """Attachment header value; adds filename* (RFC 5987) for non-ASCII names."""
    fallback = "".join(c if 0x20 <= ord(c) < 0x7F else "_" for c in name)
    fallback = fallback.replace("\\", "_").replace('"', "_")
    value = f'attachment; filename="{fallback}"'
    if fallback != name:
        value += "; filename*=UTF-8''" + quote(name, safe="")
    return value


class SessionStore:
    """Session token -> user name; optionally persisted as JSON in a directory."""

    def __init__(self, state_dir=None):
        self._lock = threading.Lock()
        self._sessions = {}
        self._path = None
        if state_dir:
            os.makedirs(state_dir, exist_ok=True)
            self._path = os.path.join(state_dir, "sessions.json")
            self._load()

    def _load(self):
        try:
            with open(self._path, encoding="utf-8") as f:
                data = json.load(f)
        except FileNotFoundError:
            return
        except (OSError, ValueError) as e:
            print(f"ignoring unreadable {self._path}: {e}", file=sys.stderr)
            return
        if isinstance(data, dict):
            self._sessions = {k: v for k, v in data.items()
                              if isinstance(k, str) and isinstance(v, str)}

    def _save(self):
        if not self._path:
            return
        d = os.path.dirname(self._path)
        fd, tmp = tempfile.mkstemp(dir=d, prefix=".sessions-", suffix=".tmp")
        try:
            with os.fdopen(fd, "w", encoding="utf-8") as f:
                json.dump(self._sessions, f, ensure_ascii=False)
            os.replace(tmp, self._path)
        except BaseException:
            try:
                os.unlink(tmp)
            except OSError:
                pass
            raise

    def create(self, user):
        token = secrets.token_urlsafe(24)
        with self._lock:
            self._sessions[token] = user
            self._save()
        return token

    def user(self, token):
        if not token:
            return None
        with self._lock:
            return self._sessions.get(token)

    def drop(self, token):
        with self._lock:
            if self._sessions.pop(token, None) is not None:
                self._save()


class RequestLog:
    """The last LOG_LIMIT requests, oldest first."""

    def __init__(self):
        self._lock = threading.Lock()
        self._entries = collections.deque(maxlen=LOG_LIMIT)
        self._seq = 0

    def add(self, method, path, header_pairs):
        headers = {}
        for k, v in header_pairs:
            k = k.lower()
            if k in headers:
                headers[k] += ("; " if k == "cookie" else ", ") + v
            else:
                headers[k] = v
        with self._lock:
            self._seq += 1
            entry = {"seq": self._seq, "time": time.time(), "method": method,
                     "path": path, "headers": headers, "status": None}
            self._entries.append(entry)
        return entry

    def set_status(self, entry, status):
        with self._lock:
            entry["status"] = status

    def snapshot(self):
        with self._lock:
            return [dict(e) for e in self._entries]

    def clear(self):
        with self._lock:
            self._entries.clear()


def page(title, body_html):
    head = f"<title>{html.escape(title)}</title>\n" if title is not None else ""
    return ("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
            f"{head}</head>\n<body>\n{body_html}\n</body>\n</html>\n")


# The login form has a fixed layout, so that a person's clicks can be replayed by tests: in a
# window's client area the user-name field's centre is at (200, 162), the password field's at
# (200, 238) and the button's at (200, 292).
LOGIN_STYLE = """<style>
body{margin:0;font:16px sans-serif;background:#f4f6f9;color:#222}
h1{margin:0;padding:0 40px;height:80px;line-height:80px;font-size:24px;background:#1d5fa8;color:#fff}
.error{position:absolute;left:40px;top:88px;margin:0;color:#b00020}
form{position:absolute;left:40px;top:120px;width:320px;margin:0}
label{display:block;height:24px;line-height:24px}
input{display:block;box-sizing:border-box;width:320px;height:36px;margin:0 0 16px;font-size:16px}
button{display:block;box-sizing:border-box;width:320px;height:40px;font-size:16px}
.hint{margin:16px 0 0;color:#555}
</style>"""


def login_page(error=None):
    err = f'<p class="error">{html.escape(error)}</p>\n' if error else ""
    return page("登录 - Mornix", f"""{LOGIN_STYLE}
<h1>Mornix桌面客户端 登录</h1>
{err}<form method="post" action="/account/Login">
<label for="user">用户名</label><input id="user" name="user" autocomplete="username">
<label for="password">密码</label><input id="password" name="password" type="password" autocomplete="current-password">
<button type="submit">登录</button>
<p class="hint">演示账号：任意用户名，密码 demo。</p>
</form>""")


# The order list has a fixed layout, so that a person's clicks can be replayed by tests: the
# order numbers are links whose centres are at (100, 148 + 32 * row), row 0 first. Each opens
# the order's details in a popup of 480 x 360 (window.open with its width and height). The
# report link's centre is at (700, 30).
ORDERS_STYLE = """<style>
body{margin:0;font:16px sans-serif}
h1{margin:0;padding:0 40px;height:60px;line-height:60px;font-size:24px}
.user{position:absolute;left:40px;top:60px;margin:0;height:30px;line-height:30px}
table{position:absolute;left:40px;top:100px;width:640px;border-collapse:collapse;table-layout:fixed}
th,td{height:32px;padding:0;text-align:left;white-space:nowrap;overflow:hidden}
th:first-child{width:120px}
td a{display:block;height:32px;line-height:32px;text-align:center}
#report{position:absolute;left:640px;top:15px;width:120px;height:30px;line-height:30px;text-align:center}
.more{position:absolute;left:40px;top:420px;margin:0}
</style>"""
DETAILS_FEATURES = "width=480,height=360"


def orders_page(user):
    rows = "\n".join(
        f"<tr><td><a href=\"/orders/{html.escape(no)}\" class=\"details\">{html.escape(no)}</a></td>"
        f"<td>{html.escape(item)}</td><td>{html.escape(amount)}</td><td>{html.escape(state)}</td></tr>"
        for no, item, amount, state in ORDERS)
    report = f"/download/{quote(REPORT_NAME)}?size={REPORT_SIZE}"
    return page("订单 - Mornix", f"""{ORDERS_STYLE}
<h1>订单</h1>
<p class="user">当前用户：{html.escape(user)} · <a href="/account/Logout">退出登录</a></p>
<a id="report" href="{report}">导出报表</a>
<table>
<tr><th>订单号</th><th>商品</th><th>金额</th><th>状态</th></tr>
{rows}
</table>
<p class="more"><a href="/workbench">工作台</a> · <a href="/orders/edit">编辑订单</a></p>
<script>
for (const link of document.querySelectorAll("a.details"))
  link.addEventListener("click", e => {{
    e.preventDefault();
    window.open(link.href, "details-" + link.textContent, "{DETAILS_FEATURES}");
  }});
</script>""")


# An order's details, shown in the popup the order list opens. Opened from the list (its opener
# is there), the title says so; the 关闭 button closes the popup.
def order_details_page(order):
    no, item, amount, state = order
    return page(f"订单 {no} - Mornix", f"""<style>body{{margin:0;padding:16px;font:16px sans-serif}}</style>
<h1>订单 {html.escape(no)}</h1>
<p>商品：{html.escape(item)}</p>
<p>金额：{html.escape(amount)}</p>
<p>状态：{html.escape(state)}</p>
<button id="close" onclick="window.close()">关闭</button>
<script>
if (window.opener) document.title += " · 来自订单列表";
</script>""")


# The edit page warns before it is left while it has unsaved changes. Fixed layout: the note
# field's centre is at (200, 58), the save button's at (100, 118).
def edit_page():
    return page("编辑订单 - Mornix", """<style>
body{margin:0;font:16px sans-serif}
#note{position:absolute;left:40px;top:40px;width:320px;height:36px;box-sizing:border-box}
#save{position:absolute;left:40px;top:100px;width:120px;height:36px}
</style>
<input id="note" placeholder="备注">
<button id="save">保存</button>
<script>
let dirty = false;
note.addEventListener("input", () => { dirty = true; document.title = "编辑订单 - 未保存"; });
save.addEventListener("click", () => { dirty = false; document.title = "编辑订单 - 已保存"; });
addEventListener("beforeunload", e => { if (dirty) { e.preventDefault(); e.returnValue = ""; } });
</script>""")


# The workbench has a header that moves the window (a draggable region) with a search box inside
# that does not, a button that asks for the computer's location, a button that sends a query to
# the client program (window.cefQuery), a link to drag onto a tray, and links that hand over to
# programs of the computer. Fixed layout: the header is (0, 0)-(800, 60), the search box
# (400, 12)-(640, 48), the locate button's centre (100, 118), the query button's centre
# (260, 118), the link (40, 160)-(160, 184), the tray (400, 160)-(640, 280); the hand-over links'
# centres are on y = 315 at x = 100 (QQ, tencent:), 240 (print, qmxprint:), 380 (mail, mailto:),
# 520 (a malformed tencent:).
def workbench_page():
    return page("工作台 - Mornix", """<style>
body{margin:0;font:16px sans-serif}
header{position:absolute;left:0;top:0;width:800px;height:60px;background:#1d5fa8;color:#fff;
 -webkit-app-region:drag;app-region:drag}
header span{position:absolute;left:20px;top:18px}
#search{position:absolute;left:400px;top:12px;width:240px;height:36px;box-sizing:border-box;
 -webkit-app-region:no-drag;app-region:no-drag}
#locate{position:absolute;left:40px;top:100px;width:120px;height:36px}
#query{position:absolute;left:200px;top:100px;width:120px;height:36px}
#orders{position:absolute;left:40px;top:160px;width:120px;height:24px;line-height:24px}
#tray{position:absolute;left:400px;top:160px;width:240px;height:120px;box-sizing:border-box;
 border:2px dashed #1d5fa8}
nav a{position:absolute;top:300px;width:120px;height:30px;line-height:30px;text-align:center}
</style>
<header><span>Mornix 工作台</span><input id="search" placeholder="搜索订单"></header>
<button id="locate">定位</button>
<button id="query">查询</button>
<a id="orders" href="/orders">订单列表</a>
<div id="tray">拖到这里</div>
<nav><a style="left:40px" href="tencent://message/?uin=10000">QQ客服</a>
<a style="left:180px" href="qmxprint://print/?order=7">打印订单</a>
<a style="left:320px" href="mailto:service@example.com">邮件</a>
<a style="left:460px" href="tencent:abc">坏链接</a></nav>
<script>
locate.addEventListener("click", () => navigator.geolocation.getCurrentPosition(
  p => document.title = "位置 " + p.coords.latitude.toFixed(2) + "," + p.coords.longitude.toFixed(2),
  e => document.title = "位置错误 " + e.code));
query.addEventListener("click", () => {
  if (!window.cefQuery) { document.title = "查询不可用"; return; }
  cefQuery({request: "workbench",
            onSuccess: r => document.title = "查询结果 " + r,
            onFailure: (code, message) => document.title = "查询失败 " + code});
});
tray.addEventListener("dragover", e => e.preventDefault());
tray.addEventListener("drop", e => { e.preventDefault();
  document.title = "已放下 " + e.dataTransfer.getData("text/plain"); });
addEventListener("dragend", e => { if (e.dataTransfer.dropEffect === "none") document.title = "拖放取消"; });
</script>""")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "MornixSample/1.0"

    # --- plumbing -------------------------------------------------------

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)

    def send_response(self, code, message=None):
        if getattr(self, "_log_entry", None) is not None:
            self.server.request_log.set_status(self._log_entry, code)
        super().send_response(code, message)

    def _reply(self, status, body=b"", content_type="text/html; charset=utf-8",
               headers=()):
        if isinstance(body, str):
            body = body.encode("utf-8")
        no_body = status in (204, 304)
        self.send_response(status)
        if not no_body:
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
        for k, v in headers:
            self.send_header(k, v)
        self.end_headers()
        if not no_body and self.command != "HEAD":
            self.wfile.write(body)

    def _redirect(self, location, headers=()):
        self._reply(302, page("跳转 - Mornix",
                              f'<p><a href="{html.escape(location)}">继续</a></p>'),
                    headers=[("Location", location), *headers])

    def _read_body(self):
        try:
            length = int(self.headers.get("Content-Length") or 0)
        except ValueError:
            length = -1
        if length < 0 or length > MAX_BODY:
            self.close_connection = True
            return None
        return self.rfile.read(length) if length else b""

    def _session_token(self):
        for part in self.headers.get_all("Cookie") or []:
            for item in part.split(";"):
                name, sep, value = item.strip().partition("=")
                if sep and name == COOKIE_NAME:
                    return value.strip().strip('"')
        return None

    def _current_user(self):
        return self.server.sessions.user(self._session_token())

    def _login(self, user):
        token = self.server.sessions.create(user)
        cookie = f"{COOKIE_NAME}={token}; Path=/; HttpOnly"
        self._redirect("/orders", headers=[("Set-Cookie", cookie)])

    # --- dispatch -------------------------------------------------------

    def _dispatch(self, method):
        url = urlsplit(self.path)
        path = url.path
        query = {k: v[-1] for k, v in parse_qs(url.query, keep_blank_values=True).items()}
        internal = path in ("/__requests", "/__requests/clear")
        self._log_entry = None
        if not internal:
            self._log_entry = self.server.request_log.add(
                method, self.path, self.headers.items())
        body = b""
        if method == "POST":
            body = self._read_body()
            if body is None:
                return self._reply(413, page("413 - Mornix", "<p>请求体过大</p>"))

        if internal:
            if method == "GET" and path == "/__requests":
                data = json.dumps(self.server.request_log.snapshot(), ensure_ascii=False)
                return self._reply(200, data, "application/json; charset=utf-8")
            if method == "POST" and path == "/__requests/clear":
                self.server.request_log.clear()
                return self._reply(204)
        elif path == "/account/Login":
            return self._login_endpoint(method, query, body)
        elif method == "POST":
            pass  # every other endpoint is GET/HEAD only; answered 405 below
        elif path == "/":
            return self._redirect("/account/Login")
        elif path == "/orders":
            user = self._current_user()
            if user is None:
                return self._redirect("/account/Login")
            return self._reply(200, orders_page(user))
        elif path == "/account/Logout":
            token = self._session_token()
            if token:
                self.server.sessions.drop(token)
            expired = (f"{COOKIE_NAME}=; Path=/; HttpOnly; Max-Age=0; "
                       "Expires=Thu, 01 Jan 1970 00:00:00 GMT")
            return self._redirect("/account/Login", headers=[("Set-Cookie", expired)])
        elif path == "/page":
            title = None if query.get("notitle") == "1" else query.get("title", "页面 - Mornix")
            text = query.get("text", "")
            return self._reply(200, page(title, f"<p>{html.escape(text)}</p>"))
        elif path == "/orders/edit":
            return self._reply(200, edit_page())
        elif path.startswith("/orders/"):
            return self._order_details(unquote(path[len("/orders/"):], errors="replace"))
        elif path == "/workbench":
            return self._reply(200, workbench_page())
        elif path == "/stall":
            return self._stall()
        elif path == "/titles":
            return self._titles(query)
        elif path.startswith("/download-bulk/"):
            return self._download_bulk(path, query)
        elif path.startswith("/download/") or path.startswith("/download-sha256/"):
            return self._download(path, query)
        elif path == "/auth":
            return self._auth()
        elif path.startswith("/status/"):
            return self._status(path[len("/status/"):])
        elif path == "/redirect":
            to = query.get("to", "")
            if not to.startswith("/") or to.startswith("//") or "\\" in to:
                return self._reply(400, page("400 - Mornix", "<p>只允许跳转到本服务的路径</p>"))
            return self._redirect(to)

        if method == "POST":
            return self._reply(405, page("405 - Mornix", "<p>不支持的方法</p>"),
                               headers=[("Allow", "GET, HEAD")])
        return self._reply(404, page("404 - Mornix", "<p>页面不存在</p>"))

    def _order_details(self, number):
        if self._current_user() is None:
            return self._redirect("/account/Login")
        for order in ORDERS:
            if order[0] == number:
                return self._reply(200, order_details_page(order))
        return self._reply(404, page("404 - Mornix", "<p>订单不存在</p>"))

    def _stall(self):
        """Headers and the start of a page, then nothing more until the client goes."""
        start = page("停滞 - Mornix", "<p>").encode("utf-8")[:120]
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(start) * 1000))
        self.end_headers()
        self.wfile.write(start)
        self.wfile.flush()
        self.close_connection = True
        time.sleep(600)

    def _titles(self, query):
        """A script that sets the title `count` times, ending at "title <count>"."""
        try:
            count = max(1, min(int(query.get("count", "1000")), 100000))
        except ValueError:
            return self._reply(400, page("400 - Mornix", "<p>count 须为整数</p>"))
        script = (f"<script>for (let i = 1; i <= {count}; ++i) "
                  "document.title = 'title ' + i;</script>")
        return self._reply(200, page("titles", script))

    def _login_endpoint(self, method, query, body):
        if method == "POST":
            form = {k: v[-1] for k, v in
                    parse_qs(body.decode("utf-8", "replace"), keep_blank_values=True).items()}
            user = form.get("user", "").strip()
            if user and form.get("password") == DEMO_PASSWORD:
                return self._login(user)
            return self._reply(200, login_page("用户名或密码错误"))
        if query.get("auto") == "1":
            return self._login("demo")
        if self._current_user() is not None:
            return self._redirect("/orders")
        return self._reply(200, login_page())

    def _download(self, path, query):
        kind, _, raw_name = path[1:].partition("/")
        name = unquote(raw_name, errors="replace")
        try:
            size = int(query.get("size", DEFAULT_DOWNLOAD_SIZE))
        except ValueError:
            size = -1
        if not name or "/" in name or not 0 <= size <= MAX_DOWNLOAD_SIZE:
            return self._reply(400, page("400 - Mornix", "<p>文件名或大小无效</p>"))
        data = download_bytes(name, size)
        if kind == "download-sha256":
            return self._reply(200, hashlib.sha256(data).hexdigest() + "\n",
                               "text/plain; charset=utf-8")
        drop = query.get("drop")
        if drop is not None and drop.isdigit() and int(drop) < size:
            return self._send_then_drop(name, data, int(drop))
        return self._reply(200, data, "application/octet-stream",
                           headers=[("Content-Disposition", content_disposition(name))])

    def _send_then_drop(self, name, data, sent):
        """Announces all of `data`, sends its first `sent` bytes and drops the connection."""
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Content-Disposition", content_disposition(name))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data[:sent])
            self.wfile.flush()
        self.close_connection = True
        self.connection.shutdown(socket.SHUT_RDWR)

    def _download_bulk(self, path, query):
        name = unquote(path[len("/download-bulk/"):], errors="replace")
        try:
            size = int(query.get("size", DEFAULT_DOWNLOAD_SIZE))
        except ValueError:
            size = -1
        if not name or "/" in name or not 0 <= size <= MAX_BULK_SIZE:
            return self._reply(400, page("400 - Mornix", "<p>文件名或大小无效</p>"))
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(size))
        self.send_header("Content-Disposition", content_disposition(name))
        self.end_headers()
        if self.command == "HEAD":
            return
        try:
            for piece in bulk_bytes(name, size):
                self.wfile.write(piece)
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True  # the client stopped reading: its choice

    def _auth(self):
        scheme, _, cred = (self.headers.get("Authorization") or "").partition(" ")
        if scheme.lower() == "basic":
            try:
                user, _, password = base64.b64decode(cred.strip(), validate=True) \
                    .decode("utf-8").partition(":")
            except (binascii.Error, UnicodeDecodeError):
                user, password = "", ""
            if user and password == DEMO_PASSWORD:
                return self._reply(200, page("已认证 - Mornix",
                                             f"<p>已认证：{html.escape(user)}</p>"))
        return self._reply(401, page("401 - Mornix", "<p>需要身份验证</p>"),
                           headers=[("WWW-Authenticate", 'Basic realm="Mornix"')])

    def _status(self, code_text):
        if not code_text.isdigit() or not 200 <= int(code_text) <= 599:
            return self._reply(400, page("400 - Mornix", "<p>状态码无效</p>"))
        code = int(code_text)
        reason = self.responses.get(code, ("",))[0]
        return self._reply(code, page(f"{code} - Mornix",
                                      f"<p>状态 {code} {html.escape(reason)}</p>"))

    def do_GET(self):
        self._dispatch("GET")

    def do_HEAD(self):
        self._dispatch("HEAD")

    def do_POST(self):
        self._dispatch("POST")


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, port, state_dir=None, verbose=False):
        super().__init__((HOST, port), Handler)
        self.sessions = SessionStore(state_dir)
        self.request_log = RequestLog()
        self.verbose = verbose


def main(argv=None):
    ap = argparse.ArgumentParser(description="Local sample of the Mornix order service")
    ap.add_argument("--port", type=int, default=DEFAULT_PORT,
                    help="port on 127.0.0.1 (0 picks a free one; default %(default)s)")
    ap.add_argument("--state-dir", help="directory to keep sessions in (default: memory only)")
    ap.add_argument("--verbose", action="store_true", help="log requests to stderr")
    args = ap.parse_args(argv)

    server = Server(args.port, args.state_dir, args.verbose)
    print(f"listening on {HOST}:{server.server_address[1]}", flush=True)

    def stop(signum, frame):
        raise SystemExit(0)
    signal.signal(signal.SIGTERM, stop)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
