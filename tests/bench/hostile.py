"""Hostile inputs at full size against `tarnwick --headless`: each fault's cost to the server
(peak resident memory, whether it lives) and a normal command's answer time while it runs.

Faults: a flood of short header lines (200 MB, four at once), one 200 MB header line, 64 and 256
clients dripping their heads, a plan nested 30,000 deep and one of 8.3 million "[" in planJson,
a 1 MB WAV at 1 Hz, downloads from a service that sends an endless body, a redirect with an
endless body, nothing at all, or one byte at a time, plans of 20,000 phases and the longest plan
allowed while a county guide is exported, and packs that are whole but wrong or whose reads are
costly.
"""
import http.server
import json
import os
import shutil
import socket
import socketserver
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import threading
import time

TOKEN = 'bench-token'
MB = 1 << 20


def rss_mib(pid, field='VmRSS'):
    with open('/proc/%d/status' % pid) as f:
        for line in f:
            if line.startswith(field + ':'):
                return int(line.split()[1]) / 1024
    return float('nan')


class App:
    def __init__(self, build, work, api):
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, 'data'), TARNWICK_TOKEN=TOKEN,
                   TARNWICK_API=api, XDG_DOCUMENTS_DIR=os.path.join(work, 'docs'))
        self.proc = subprocess.Popen(
            [os.path.join(build, 'bin', 'tarnwick'), '--headless', '--port', '0'], env=env,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.proc.stdout.readline()
        self.port = int(line.rsplit(':', 1)[1].strip('/\n'))
        self.docs = os.path.join(work, 'docs')

    def alive(self):
        return self.proc.poll() is None

    def peak(self):
        return rss_mib(self.proc.pid, 'VmHWM')

    def now(self):
        return rss_mib(self.proc.pid)

    def request(self, command, body=b'{}', content_type='application/json', timeout=600):
        """One command on a fresh connection: (status, body bytes, seconds)."""
        start = time.perf_counter()
        s = socket.create_connection(('127.0.0.1', self.port), timeout=timeout)
        head = ('POST /ipc/%s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nx-tarnwick-token: %s\r\n'
                'Content-Type: %s\r\nContent-Length: %d\r\nConnection: close\r\n\r\n'
                % (command, self.port, TOKEN, content_type, len(body))).encode()
        try:
            s.sendall(head + body)
            got = b''
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                got += chunk
        except OSError:
            got = b''
        finally:
            s.close()
        status = int(got.split(b' ', 2)[1]) if got.startswith(b'HTTP/') else 0
        return status, got.split(b'\r\n\r\n', 1)[-1], time.perf_counter() - start

    def stop(self):
        self.proc.kill()
        self.proc.wait()


class Probe:
    """library_status asked over and over while a fault runs: the slowest answer."""

    def __init__(self, app):
        self.app, self.times, self.failed = app, [], 0
        self.done = threading.Event()
        self.thread = threading.Thread(target=self.run)
        self.thread.start()

    def run(self):
        while not self.done.is_set():
            status, _, secs = self.app.request('library_status', timeout=120)
            if status == 200:
                self.times.append(secs)
            else:
                self.failed += 1

    def end(self):
        self.done.set()
        self.thread.join()
        return (max(self.times) * 1000 if self.times else float('nan'),
                statistics.median(self.times) * 1000 if self.times else float('nan'),
                self.failed)


def report(name, app, started, probe, extra=''):
    worst, median, failed = probe.end()
    print('%-46s %8.1f s  server peak %7.1f MiB  alive %-5s  library_status worst %7.1f ms '
          'median %5.1f ms  failed %d  %s' % (name, time.perf_counter() - started, app.peak(),
                                              app.alive(), worst, median, failed, extra))
    sys.stdout.flush()


def send_for(port, head, feed, total, seconds=120):
    """Sends `head` then `feed` until `total` bytes or the server stops reading: bytes sent."""
    s = socket.create_connection(('127.0.0.1', port))
    s.settimeout(seconds)
    sent = 0
    try:
        s.sendall(head)
        while sent < total:
            s.sendall(feed)
            sent += len(feed)
    except OSError:
        pass
    finally:
        s.close()
    return sent


def header_flood(app):
    host = b'GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n' % app.port
    lines = b''.join(b'X%d: y\r\n' % i for i in range(100000))
    started, probe = time.perf_counter(), Probe(app)
    results = []
    threads = [threading.Thread(target=lambda: results.append(
        send_for(app.port, host, lines, 200 * MB))) for _ in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    report('header flood: 4 x 200 MB of short lines', app, started, probe,
           'read before the cut %.1f MB of 800' % (sum(results) / MB))
    started, probe = time.perf_counter(), Probe(app)
    sent = send_for(app.port, host + b'X: ', b'y' * (1 << 16), 200 * MB)
    report('one 200 MB header line', app, started, probe, 'sent %.1f MB' % (sent / MB))


def drip(app, clients, seconds=12):
    socks = []
    for _ in range(clients):
        s = socket.create_connection(('127.0.0.1', app.port))
        s.sendall(b'GET / HTTP/1.1\r\n')
        socks.append(s)
    started, probe = time.perf_counter(), Probe(app)
    cut = 0
    while time.perf_counter() - started < seconds:
        for s in list(socks):
            try:
                s.send(b'X')
            except OSError:
                socks.remove(s)
                cut += 1
        time.sleep(0.5)
    for s in socks:
        s.close()
    report('%d clients dripping a byte every 0.5 s' % clients, app, started, probe,
           'cut off by the head deadline: %d' % cut)


def deep_plans(app):
    path = os.path.join(app.docs, 'Guides', 'deep.pdf')
    for name, plan in (('planJson of 30,000 nested arrays', '[' * 30000),
                       ('planJson of 8.3 million "["', '[' * 8300000)):
        started, probe = time.perf_counter(), Probe(app)
        results = []
        threads = [threading.Thread(target=lambda: results.append(app.request(
            'export_plan', json.dumps({'planJson': plan, 'path': path}).encode())))
                   for _ in range(4)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        report(name + ', 4 at once', app, started, probe,
               'answers %s' % sorted({r[1].decode(errors='replace') for r in results}))


def wav(rate, data):
    fmt = (b'fmt ' + (16).to_bytes(4, 'little') + (1).to_bytes(2, 'little') +
           (1).to_bytes(2, 'little') + rate.to_bytes(4, 'little') +
           (rate * 2).to_bytes(4, 'little') + (2).to_bytes(2, 'little') + (16).to_bytes(2, 'little'))
    body = b'WAVE' + fmt + b'data' + data.to_bytes(4, 'little') + bytes(data)
    return b'RIFF' + len(body).to_bytes(4, 'little') + body


def slow_audio(app):
    started, probe = time.perf_counter(), Probe(app)
    status, body, secs = app.request('encode_aac', wav(1, MB), 'application/octet-stream')
    report('encode_aac of a 1 MB WAV at 1 Hz', app, started, probe,
           '%d %s in %.2f s' % (status, body.decode(errors='replace'), secs))


GUIDE = 'guide:county:06075'


def export_guide(app, results):
    path = os.path.join(app.docs, 'Guides', 'county.pdf')
    results.append(app.request('export_guide', json.dumps({'sku': GUIDE, 'path': path}).encode()))


def long_plan(phases, words=390):
    items = ['w' * words] * 50
    return {'how': {'phases': [{'name': 'Phase', 'when': 'Later', 'items': items}] * phases}}


def plans_beside_a_guide(app):
    """A county guide exported alone, then behind plan exports: how long the guide takes."""
    alone = []
    export_guide(app, alone)
    print('%-46s %8.1f s  answer %s' % ('county guide alone', alone[0][2], alone[0][0]))
    path = os.path.join(app.docs, 'Guides', 'plan.pdf')
    huge = {'how': {'phases': [{'name': 'p', 'when': 'w', 'items': []}] * 20000}}
    longest = long_plan(6)  # just under the plan's print cap
    for name, plan, count in (('20,000-phase plans', huge, 4), ('the longest plans allowed', longest, 2)):
        started, probe = time.perf_counter(), Probe(app)
        results, guide = [], []
        body = json.dumps({'planJson': json.dumps(plan), 'path': path}).encode()
        threads = [threading.Thread(target=lambda: results.append(app.request('export_plan', body)))
                   for _ in range(count)]
        for t in threads:
            t.start()
        time.sleep(0.5)  # the plans are queued or running when the guide comes
        g = threading.Thread(target=export_guide, args=(app, guide))
        g.start()
        for t in threads + [g]:
            t.join()
        plan_secs = sorted('%.1f' % r[2] for r in results)
        report('%d %s, then a county guide' % (count, name), app, started, probe,
               'guide %.1f s (%d); plans %s s; answers %s' % (
                   guide[0][2], guide[0][0], plan_secs,
                   sorted({r[1][:90].decode(errors='replace') for r in results})))


def crafted_pack(path, extra):
    """A pack copied from the free pack, changed by `extra` (SQL)."""
    db = sqlite3.connect(path)
    db.executescript(extra)
    db.commit()
    db.close()


def packs(app, free_pack, work):
    cases = (
        ('pack without score_overall', 'ALTER TABLE counties DROP COLUMN score_overall;', None),
        ('pack with text scores', "UPDATE counties SET score_overall = 'high';", None),
        ('pack with states as a view',
         'DROP TABLE states; CREATE VIEW states(fips, abbr, name, solvane_score) AS '
         'WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) SELECT i, i, i, i FROM r;',
         None),
        ('pack whose systems cost 25 ms a row to read',
         "ALTER TABLE systems ADD COLUMN cost AS (length(replace(hex(zeroblob(2000000 + length(name))), '0', 'ab')));"
         "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 5000) "
         "INSERT INTO systems(name, category) SELECT i, 'x' FROM r;", 'list_systems'),
    )
    for name, sql, then in cases:
        path = os.path.join(work, 'crafted.twpack')
        shutil.copyfile(free_pack, path)
        crafted_pack(path, sql)
        started, probe = time.perf_counter(), Probe(app)
        status, body, secs = app.request('import_pack_file', json.dumps({'packPath': path}).encode())
        extra = 'import %d %s in %.2f s' % (status, body[:80].decode(errors='replace'), secs)
        if then:
            status, body, secs = app.request(then)
            extra += '; %s %d %s in %.2f s' % (then, status, body[:60].decode(errors='replace'), secs)
        report(name, app, started, probe, extra)


class Hostile(http.server.BaseHTTPRequestHandler):
    """The service's stand-in: each path one fault."""

    def log_message(self, *args):
        pass

    def endless(self):
        chunk = b'x' * (1 << 16)
        try:
            while True:
                self.wfile.write(chunk)
        except OSError:
            pass

    def do_GET(self):
        kind = self.path.split('/')[4] if self.path.count('/') >= 4 else ''
        if kind == 'endless':
            self.send_response(200)
            self.end_headers()
            self.endless()
        elif kind == 'redirect':
            self.send_response(302)
            self.send_header('Location', '/api/v1/systems_guides/endless/download')
            self.end_headers()
            self.endless()
        elif kind == 'silent':
            time.sleep(120)
        elif kind == 'drip':
            self.send_response(200)
            self.end_headers()
            try:
                for _ in range(600):
                    self.wfile.write(b'x')
                    self.wfile.flush()
                    time.sleep(0.2)
            except OSError:
                pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def downloads(app):
    for kind in ('endless', 'redirect', 'silent', 'drip'):
        started, probe = time.perf_counter(), Probe(app)
        results = []
        threads = [threading.Thread(target=lambda: results.append(app.request(
            'systems_guide', json.dumps({'slug': kind}).encode()))) for _ in range(4)]
        for t in threads:
            t.start()
        # A plan export while the four downloads run: it must not wait for them.
        _, _, export_secs = app.request('export_path', b'{"name":"x.pdf"}')
        for t in threads:
            t.join()
        report('4 downloads, service %s' % kind, app, started, probe,
               'task meanwhile %.0f ms; answers %s' % (
                   export_secs * 1000, sorted({r[1].decode(errors='replace') for r in results})))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else 'build'
    service = Server(('127.0.0.1', 0), Hostile)
    threading.Thread(target=service.serve_forever, daemon=True).start()
    api = 'http://127.0.0.1:%d' % service.server_address[1]
    with tempfile.TemporaryDirectory() as work:
        os.makedirs(os.path.join(work, 'docs', 'Guides'))
        app = App(build, work, api)
        try:
            print('server at start: %.1f MiB resident' % app.now())
            header_flood(app)
            drip(app, 64)
            drip(app, 256)
            deep_plans(app)
            slow_audio(app)
            downloads(app)
            plans_beside_a_guide(app)
            packs(app, os.path.join(build, 'bin', 'resources', 'free-2026.sqlite'), work)
            print('server at end: %.1f MiB resident, alive %s' % (app.now(), app.alive()))
            if not app.alive():
                raise SystemExit('the server died')
        finally:
            app.stop()
            service.shutdown()


if __name__ == '__main__':
    main()
