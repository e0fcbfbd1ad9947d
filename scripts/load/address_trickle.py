"""Fills the service's CAPACITY connections in equal shares from ADDRESSES loopback addresses
(127.0.0.2 on), each connection sending a request head one byte every half second and opening
again when it is closed; meanwhile a new client from another address asks for the health check
twice a second for SECONDS. Prints "served asked": the health checks answered 200 and those asked.

    address_trickle.py PORT CAPACITY ADDRESSES SECONDS
"""
import resource
import time
import urllib.request

from client_requests import held_connection, still_open

PORT, CAPACITY, ADDRESSES, SECONDS = (int(argument) for argument in __import__("sys").argv[1:5])
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))


def trickler(index):
    return held_connection(PORT, "127.0.0.%d" % (2 + index % ADDRESSES), b"GET /health HTTP/1.1\r\nX-Filler: ")


def health_served():
    try:
        request = urllib.request.urlopen("http://127.0.0.1:%d/health" % PORT, timeout=5)
        return request.status == 200
    except OSError:
        return False


held = [trickler(index) for index in range(CAPACITY)]
time.sleep(1)
served = asked = 0
end = time.monotonic() + SECONDS
while time.monotonic() < end:
    for index, connection in enumerate(held):
        if not still_open(connection, b"a"):
            connection.close()
            held[index] = trickler(index)
    served += health_served()
    asked += 1
    time.sleep(0.5)
for connection in held:
    connection.close()
print("%d %d" % (served, asked))
