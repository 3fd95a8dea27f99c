"""Tests for the sample order service: python3 -m unittest discover -s sample_service"""

import hashlib
import http.client
import http.cookiejar
import json
import os
import re
import selectors
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.parse
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import service  # noqa: E402


class _NoRedirect(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, *args, **kwargs):
        return None


def start_service(*extra):
    """Start service.py on a free port; returns (process, base_url)."""
    proc = subprocess.Popen(
        [sys.executable, os.path.join(HERE, "service.py"), "--port", "0", *extra],
        stdout=subprocess.PIPE, text=True)
    with selectors.DefaultSelector() as sel:
        sel.register(proc.stdout, selectors.EVENT_READ)
        ready = sel.select(timeout=30)  # startup guard only
    line = proc.stdout.readline() if ready else ""
    m = re.fullmatch(r"listening on 127\.0\.0\.1:(\d+)\n", line)
    if not m:
        stop_service(proc)
        raise RuntimeError(f"service did not start: {line!r}")
    return proc, f"http://127.0.0.1:{m.group(1)}"


def stop_service(proc):
    proc.terminate()
    proc.wait(timeout=30)
    proc.stdout.close()


def title_of(body):
    m = re.search(r"<title>(.*?)</title>", body.decode("utf-8"), re.S)
    return m.group(1) if m else None


class ServiceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.proc, cls.base = start_service()
        cls.raw = urllib.request.build_opener(_NoRedirect)

    @classmethod
    def tearDownClass(cls):
        stop_service(cls.proc)

    def fetch(self, path, data=None, headers=None, base=None):
        """One request without following redirects: (status, headers, body)."""
        req = urllib.request.Request((base or self.base) + path, data=data,
                                     headers=headers or {})
        try:
            with self.raw.open(req, timeout=30) as r:
                return r.status, r.headers, r.read()
        except urllib.error.HTTPError as e:
            with e:
                return e.code, e.headers, e.read()

    def login(self, user="alice", password="demo", base=None):
        form = urllib.parse.urlencode({"user": user, "password": password}).encode()
        return self.fetch("/account/Login", data=form, base=base)

    def session_cookie(self, headers):
        value = headers["Set-Cookie"]
        return value.split(";")[0]

    def test_login_flow(self):
        status, headers, _ = self.fetch("/orders")
        self.assertEqual((status, headers["Location"]), (302, "/account/Login"))

        status, _, body = self.login(password="wrong")
        self.assertEqual(status, 200)
        self.assertIn("用户名或密码错误", body.decode())

        status, headers, _ = self.login()
        self.assertEqual((status, headers["Location"]), (302, "/orders"))
        attrs = [a.strip() for a in headers["Set-Cookie"].split(";")]
        self.assertRegex(attrs[0], r"^MornixSession=[\w-]{16,}$")
        self.assertEqual(sorted(attrs[1:]), ["HttpOnly", "Path=/"])

        cookie = {"Cookie": self.session_cookie(headers)}
        status, _, body = self.fetch("/orders", headers=cookie)
        self.assertEqual((status, title_of(body)), (200, "订单 - Mornix"))
        self.assertIn("alice", body.decode())
        status, headers, _ = self.fetch("/account/Login", headers=cookie)
        self.assertEqual((status, headers["Location"]), (302, "/orders"))

        status, headers, _ = self.fetch("/account/Logout", headers=cookie)
        self.assertEqual((status, headers["Location"]), (302, "/account/Login"))
        self.assertIn("Max-Age=0", headers["Set-Cookie"])
        status, _, _ = self.fetch("/orders", headers=cookie)
        self.assertEqual(status, 302)

    def test_order_details(self):
        status, headers, _ = self.fetch("/orders/MX-1002")
        self.assertEqual((status, headers["Location"]), (302, "/account/Login"))
        _, headers, _ = self.login()
        cookie = {"Cookie": self.session_cookie(headers)}
        _, _, body = self.fetch("/orders", headers=cookie)
        self.assertIn('window.open(link.href, "details-" + link.textContent, "width=480,height=360")',
                      body.decode())
        cases = [
            ("/orders/MX-1002", 200, "订单 MX-1002 - Mornix", "显示器支架"),
            ("/orders/MX-9999", 404, "404 - Mornix", "订单不存在"),
        ]
        for path, expected_status, title, text in cases:
            with self.subTest(path=path):
                status, _, body = self.fetch(path, headers=cookie)
                self.assertEqual((status, title_of(body)), (expected_status, title))
                self.assertIn(text, body.decode())

    def test_auto_login_with_cookie_jar(self):
        opener = urllib.request.build_opener(
            urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()))
        with opener.open(self.base + "/account/Login?auto=1", timeout=30) as r:
            self.assertEqual(r.url, self.base + "/orders")
            self.assertEqual(title_of(r.read()), "订单 - Mornix")

    def test_page_titles(self):
        cases = [
            ("/account/Login", "登录 - Mornix"),
            ("/page?" + urllib.parse.urlencode({"title": "弹出窗口", "text": "x"}), "弹出窗口"),
            ("/page?" + urllib.parse.urlencode({"title": "a <b> & \"c\""}),
             "a &lt;b&gt; &amp; &quot;c&quot;"),
            ("/page?notitle=1", None),
            ("/orders/edit", "编辑订单 - Mornix"),
            ("/workbench", "工作台 - Mornix"),
        ]
        for path, expected in cases:
            with self.subTest(path=path):
                status, headers, body = self.fetch(path)
                self.assertEqual(status, 200)
                self.assertEqual(headers["Content-Type"], "text/html; charset=utf-8")
                self.assertEqual(int(headers["Content-Length"]), len(body))
                self.assertEqual(title_of(body), expected)

    def test_downloads(self):
        cases = [  # name, size query, expected size, Content-Disposition
            ("report.pdf", None, 4096, 'attachment; filename="report.pdf"'),
            ("订单.csv", 100, 100,
             "attachment; filename=\"__.csv\"; filename*=UTF-8''%E8%AE%A2%E5%8D%95.csv"),
            ("big.bin", 100001, 100001, 'attachment; filename="big.bin"'),
            ("empty.txt", 0, 0, 'attachment; filename="empty.txt"'),
        ]
        for name, size, expected_size, disposition in cases:
            with self.subTest(name=name):
                query = "" if size is None else f"?size={size}"
                status, headers, body = self.fetch(
                    "/download/" + urllib.parse.quote(name) + query)
                self.assertEqual(status, 200)
                self.assertEqual(headers["Content-Type"], "application/octet-stream")
                self.assertEqual(headers["Content-Disposition"], disposition)
                self.assertEqual(body, service.download_bytes(name, expected_size))
                self.assertEqual(len(body), expected_size)
                _, _, digest = self.fetch(
                    "/download-sha256/" + urllib.parse.quote(name) + query)
                self.assertEqual(digest.decode().strip(), hashlib.sha256(body).hexdigest())

    def test_the_order_list_links_its_report(self):
        opener = urllib.request.build_opener(
            urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()))
        with opener.open(self.base + "/account/Login?auto=1", timeout=30) as r:
            link = re.search(r'<a id="report" href="([^"]+)"', r.read().decode()).group(1)
        status, headers, body = self.fetch(link)
        self.assertEqual(status, 200)
        self.assertIn("filename*=UTF-8''" + urllib.parse.quote(service.REPORT_NAME),
                      headers["Content-Disposition"])
        self.assertEqual(body, service.download_bytes(service.REPORT_NAME, service.REPORT_SIZE))

    def test_bulk_download_repeats_one_block(self):
        size = 3 * service.BULK_BLOCK + 5
        status, headers, body = self.fetch(f"/download-bulk/big.bin?size={size}")
        self.assertEqual((status, int(headers["Content-Length"])), (200, size))
        block = service.download_bytes("big.bin", service.BULK_BLOCK)
        self.assertEqual(body, (block * 4)[:size])

    def test_a_dropped_download_ends_short_of_its_length(self):
        conn = http.client.HTTPConnection(self.base[len("http://"):], timeout=30)
        conn.request("GET", "/download/cut.bin?size=10000&drop=3000")
        response = conn.getresponse()
        self.assertEqual(int(response.headers["Content-Length"]), 10000)
        with self.assertRaises(http.client.IncompleteRead) as cut:
            response.read()
        self.assertEqual(cut.exception.partial, service.download_bytes("cut.bin", 10000)[:3000])
        conn.close()

    def test_status_endpoints(self):
        cases = [  # path, status, header to check, expected value
            ("/auth", 401, "WWW-Authenticate", 'Basic realm="Mornix"'),
            ("/status/404", 404, None, None),
            ("/status/503", 503, None, None),
            ("/redirect?to=/page%3Ftitle%3DT", 302, "Location", "/page?title=T"),
            ("/redirect?to=http://example.com/", 400, None, None),
        ]
        for path, status, header, value in cases:
            with self.subTest(path=path):
                got_status, headers, _ = self.fetch(path)
                self.assertEqual(got_status, status)
                if header:
                    self.assertEqual(headers[header], value)

    def test_request_log(self):
        status, _, _ = self.fetch("/__requests/clear", data=b"")
        self.assertEqual(status, 204)
        self.fetch("/page?title=logged", headers={
            "Cookie": "MornixSession=abc", "Cache-Control": "no-cache", "Pragma": "no-cache"})
        self.fetch("/status/500")
        _, headers, body = self.fetch("/__requests")
        self.assertTrue(headers["Content-Type"].startswith("application/json"))
        log = json.loads(body)
        self.assertEqual([(e["method"], e["path"], e["status"]) for e in log],
                         [("GET", "/page?title=logged", 200), ("GET", "/status/500", 500)])
        self.assertEqual({k: log[0]["headers"][k] for k in ("cookie", "cache-control", "pragma")},
                         {"cookie": "MornixSession=abc", "cache-control": "no-cache",
                          "pragma": "no-cache"})

    def test_sessions_survive_restart_with_state_dir(self):
        with tempfile.TemporaryDirectory() as state:
            proc, base = start_service("--state-dir", state)
            try:
                _, headers, _ = self.login(base=base)
            finally:
                stop_service(proc)
            proc, base = start_service("--state-dir", state)
            try:
                status, _, _ = self.fetch(
                    "/orders", headers={"Cookie": self.session_cookie(headers)}, base=base)
            finally:
                stop_service(proc)
        self.assertEqual(status, 200)


if __name__ == "__main__":
    unittest.main()
