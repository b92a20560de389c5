"""Start-up to "listening" in headless mode against `twpipe invoke list_states`.

Both start the same core with the same set-up and the free pack; runs alternate so that a busy
machine weighs on both alike. The driver waits on the pipe, not in a polling loop.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 15


def headless_ms(build, env):
    start = time.perf_counter()
    argv = [os.path.join(build, 'bin', 'tarnwick'), '--headless', '--port', '0']
    proc = subprocess.Popen(argv, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        for line in proc.stdout:
            if 'listening' in line:
                return (time.perf_counter() - start) * 1000
        raise SystemExit('tarnwick --headless ended without listening (exit %s)' % proc.wait())
    finally:
        proc.kill()
        proc.wait()


def run_ms(argv, env, ok=(0,)):
    start = time.perf_counter()
    rc = subprocess.call(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ms = (time.perf_counter() - start) * 1000
    if rc not in ok:
        raise SystemExit('%s exited with %d' % (' '.join(argv), rc))
    return ms


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else 'build'
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, 'data'))
        twpipe = [os.path.join(build, 'bin', 'twpipe'), 'invoke', 'list_states']
        bare = [os.path.join(build, 'bin', 'tarnwick'), '--bogus']
        headless, peer, floor = [], [], []
        for _ in range(RUNS):
            headless.append(headless_ms(build, env))
            peer.append(run_ms(twpipe, env))
            floor.append(run_ms(bare, env, ok=(2,)))
    med_h, med_p, med_f = (statistics.median(x) for x in (headless, peer, floor))
    print('headless start-up to listening: median %.1f ms over %d runs' % (med_h, RUNS))
    print('twpipe invoke list_states:      median %.1f ms' % med_p)
    print('bare tarnwick start and exit:   median %.1f ms' % med_f)
    ratio = med_h / med_p
    print('AIM\theadless start-up to "listening"\t%.3f\ttwpipe invoke list_states\t%.3f\t%.2f\t<= 1.20\t%s'
          % (med_h, med_p, ratio, 'met' if ratio <= 1.2 else 'MISSED'))


if __name__ == '__main__':
    main()
