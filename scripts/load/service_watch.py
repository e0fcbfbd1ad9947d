"""What a bystander meets while a load script runs: from a loopback address of its own, a health
check and a login of the demo user, each on a new connection, a few times a second, and the
service's resident memory meanwhile.

    with ServiceWatch(port, pid) as watch:
        ...  # watch.pause() and watch.resume() leave a stretch without its traffic
    print(watch.figures())
"""
import threading
import time

from client_requests import accepted, login, request, status_of
from service_memory import resident_megabytes

HEALTH = b"GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"
PAUSE_SECONDS = 0.25
# No check takes longer: a slower one counts as failed.
TIMEOUT_SECONDS = 10


class ServiceWatch:
    def __init__(self, port, pid, source="127.0.0.250"):
        self.port, self.pid, self.source = port, pid, source
        self.logins = self.logins_done = self.healths = self.healths_done = 0
        self.health_max_ms = 0.0
        self.start_megabytes = self.most_megabytes = resident_megabytes(pid)
        self._stopping = threading.Event()
        self._turn = threading.Lock()
        self._active = True
        self._thread = threading.Thread(target=self._run, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *unused):
        self._stopping.set()
        self._thread.join()

    def pause(self):
        """Returns once the checks under way have ended; none start until resume()."""
        with self._turn:
            self._active = False

    def resume(self):
        with self._turn:
            self._active = True

    def _run(self):
        while not self._stopping.is_set():
            with self._turn:
                if self._active:
                    self._check()
            self._stopping.wait(PAUSE_SECONDS)

    def _check(self):
        started = time.monotonic()
        healthy = status_of(request(self.port, self.source, HEALTH, TIMEOUT_SECONDS)) == 200
        self.health_max_ms = max(self.health_max_ms, (time.monotonic() - started) * 1000)
        self.healths += 1
        self.healths_done += healthy
        reply = login(self.port, self.source)
        self.logins += 1
        self.logins_done += accepted(reply)
        self.most_megabytes = max(self.most_megabytes, resident_megabytes(self.pid))

    def figures(self):
        """"logins_done logins healths_done healths health_max_ms start_mb most_mb"."""
        return "%d %d %d %d %.0f %d %d" % (self.logins_done, self.logins, self.healths_done, self.healths,
                                           self.health_max_ms, self.start_megabytes, self.most_megabytes)
