"""ADDRESSES loopback addresses (127.0.0.2 on) each keep HEADS connections open that send a login's
request head declaring a 65,536-byte form, and four that send an upload's head declaring 8 MiB,
and then no body byte, opening again as soon as the service closes one, for SECONDS; a bystander
meanwhile checks the health and logs in as the demo user (service_watch.py). Prints its figures:
"logins_done logins healths_done healths health_max_ms start_mb most_mb".

    bodiless_heads.py PORT PID SECONDS [ADDRESSES=2] [HEADS=300]
"""
import resource
import sys
import time

from client_requests import held_connection, still_open, upload_head
from service_watch import ServiceWatch

PORT, PID, SECONDS = (int(argument) for argument in sys.argv[1:4])
ADDRESSES = int(sys.argv[4]) if len(sys.argv) > 4 else 2
HEADS = int(sys.argv[5]) if len(sys.argv) > 5 else 300
LOGIN_HEAD = (b"POST /custom/v1/user/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
              b"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 65536\r\n\r\n")
UPLOAD_HEADS = 4
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))

heads = [("127.0.0.%d" % (2 + index % ADDRESSES), LOGIN_HEAD if index < ADDRESSES * HEADS else upload_head(8 << 20))
         for index in range(ADDRESSES * (HEADS + UPLOAD_HEADS))]
held = [held_connection(PORT, *head) for head in heads]
with ServiceWatch(PORT, PID) as watch:
    end = time.monotonic() + SECONDS
    while time.monotonic() < end:
        for index, connection in enumerate(held):
            if not still_open(connection):
                connection.close()
                held[index] = held_connection(PORT, *heads[index])
        time.sleep(0.05)
for connection in held:
    connection.close()
print(watch.figures())
