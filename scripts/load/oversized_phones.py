"""Sends COUNT requests whose "phone" is a 60 KB string, a new one each time, half to the code
check and half to the login, on a few keep-alive connections, and prints how many were answered.

    oversized_phones.py PORT COUNT
"""
import http.client
import sys
import threading

PORT, COUNT = int(sys.argv[1]), int(sys.argv[2])
CONNECTIONS = 16
FILLER = "1" * (60 * 1024)
answered = [0] * CONNECTIONS


def send(worker):
    connection = http.client.HTTPConnection("127.0.0.1", PORT, timeout=120)
    for index in range(worker, COUNT, CONNECTIONS):
        phone = "%08d%s" % (index, FILLER)
        if index % 2:
            path, body = "/custom/v1/user/validMsgCode", "phone=%s&code=123456" % phone
        else:
            path, body = "/custom/v1/user/login", "phone=%s&password=x" % phone
        try:
            connection.request("POST", path, body, {"Content-Type": "application/x-www-form-urlencoded"})
            connection.getresponse().read()
            answered[worker] += 1
        except (OSError, http.client.HTTPException):
            connection.close()
            connection = http.client.HTTPConnection("127.0.0.1", PORT, timeout=120)


workers = [threading.Thread(target=send, args=(worker,)) for worker in range(CONNECTIONS)]
for worker in workers:
    worker.start()
for worker in workers:
    worker.join()
print(sum(answered))
