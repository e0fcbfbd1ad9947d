"""Opens COUNT connections, each from its own loopback address (127.0.0.2 on), that declare an
8 MiB upload to the storage form and send all of it but the last byte; then reads the service's
resident memory, asks for the health check and closes them all, ROUNDS times over. Prints
"rss_before rss_held_max rss_after health_max_ms refused_max": megabytes before, at most while
the uploads are held and once they have all gone, the slowest health check meanwhile in
milliseconds, and the most uploads of a round refused at their head.

With "repeated-length", the connections all come from 127.0.0.2 and each head declares the
8 MiB twice over: first as it is, then as 10 bytes.

    unfinished_uploads.py PORT PID COUNT ROUNDS [repeated-length]
"""
import socket
import sys
import threading
import time
import urllib.request

from service_memory import resident_megabytes

PORT, PID, COUNT, ROUNDS = (int(argument) for argument in sys.argv[1:5])
REPEATED_LENGTH = sys.argv[5:6] == ["repeated-length"]
BODY_BYTES = 8 * 1024 * 1024
HEAD = ("POST /storage/quellary HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=B\r\n"
        "Content-Length: %d\r\n%s\r\n" % (BODY_BYTES, "Content-Length: 10\r\n" if REPEATED_LENGTH else "")).encode()
BODY = b"x" * (BODY_BYTES - 1)


def health_ms():
    start = time.monotonic()
    try:
        urllib.request.urlopen("http://127.0.0.1:%d/health" % PORT, timeout=30).read()
    except OSError:
        return 30000.0
    return (time.monotonic() - start) * 1000


def upload(index, held, refused):
    connection = socket.socket()
    connection.settimeout(60)
    held[index] = connection
    try:
        connection.bind(("127.0.0.%d" % (2 if REPEATED_LENGTH else 2 + index), 0))
        connection.connect(("127.0.0.1", PORT))
        connection.sendall(HEAD)
        connection.sendall(BODY)
        connection.settimeout(0.5)
        refused[index] = connection.recv(64).startswith(b"HTTP/1.1 ")
    except socket.timeout:
        pass
    except OSError:
        refused[index] = True


def one_round():
    held, refused = [None] * COUNT, [False] * COUNT
    senders = [threading.Thread(target=upload, args=(index, held, refused)) for index in range(COUNT)]
    for sender in senders:
        sender.start()
    for sender in senders:
        sender.join()
    loaded = resident_megabytes(PID)
    health = health_ms()
    for connection in held:
        connection.close()
    time.sleep(2)
    return loaded, health, sum(refused)


before = resident_megabytes(PID)
rounds = [one_round() for _ in range(ROUNDS)]
print("%d %d %d %.1f %d" % (before, max(r[0] for r in rounds), resident_megabytes(PID), max(r[1] for r in rounds),
                            max(r[2] for r in rounds)))
