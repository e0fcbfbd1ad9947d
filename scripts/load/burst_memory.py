"""The service's memory after a burst, with light traffic after it and without. A burst is SECONDS of
60 KB forms on 600 connections (wrk with large-forms.lua) beside 8 MiB uploads from eight
addresses (without a policy, so that they are read and refused, and the store keeps nothing),
while a bystander checks the health and logs in as the demo user (service_watch.py). After the
first burst the demo user logs in once every 0.9 s on one kept-alive connection; after
the second nothing comes. Prints "start_mb most_mb light_mb quiet_mb" and the bystander's figures
over both bursts: megabytes at the start, at most, and 5 s after each burst.

    burst_memory.py PORT PID [SECONDS=5]
"""
import http.client
import os
import subprocess
import sys
import threading
import time

from client_requests import request, unsigned_form, upload_head
from service_memory import resident_megabytes
from service_watch import ServiceWatch

PORT, PID = int(sys.argv[1]), int(sys.argv[2])
SECONDS = int(sys.argv[3]) if len(sys.argv) > 3 else 5
AFTER_SECONDS = 5
UPLOADERS = 8
FORM_CONNECTIONS = 600
LARGE_FORMS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "large-forms.lua")
LOGIN = "phone=13800138000&password=demo123456"
UNSIGNED_FORM = unsigned_form(8 * 1024 * 1024)


def uploads(source, until):
    while time.monotonic() < until:
        request(PORT, source, upload_head(len(UNSIGNED_FORM)) + UNSIGNED_FORM)


def burst(watch):
    until = time.monotonic() + SECONDS
    forms = subprocess.Popen(["wrk", "-t4", "-c%d" % FORM_CONNECTIONS, "-d%ds" % SECONDS, "--timeout", "60s",
                              "-s", LARGE_FORMS, "http://127.0.0.1:%d" % PORT], stdout=subprocess.DEVNULL)
    uploaders = [threading.Thread(target=uploads, args=("127.0.0.%d" % (20 + index), until))
                 for index in range(UPLOADERS)]
    for uploader in uploaders:
        uploader.start()
    most = resident_megabytes(PID)
    while forms.poll() is None or any(uploader.is_alive() for uploader in uploaders):
        most = max(most, resident_megabytes(PID), watch.most_megabytes)
        time.sleep(0.1)
    return most


def light_traffic(seconds):
    connection = http.client.HTTPConnection("127.0.0.1", PORT, timeout=10, source_address=("127.0.0.5", 0))
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        connection.request("POST", "/custom/v1/user/login", LOGIN,
                           {"Content-Type": "application/x-www-form-urlencoded"})
        connection.getresponse().read()
        time.sleep(0.9)
    connection.close()


start = resident_megabytes(PID)
with ServiceWatch(PORT, PID) as watch:
    most = burst(watch)
    watch.pause()
    light_traffic(AFTER_SECONDS)
    light = resident_megabytes(PID)
    watch.resume()
    most = max(most, burst(watch))
    watch.pause()
    time.sleep(AFTER_SECONDS)
    quiet = resident_megabytes(PID)
print(start, most, light, quiet, watch.figures())
