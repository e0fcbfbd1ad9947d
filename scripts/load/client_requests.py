"""Requests to the demo service as clients send them, each from a loopback address of its own:
logins, and storage form uploads with a policy signed with the form-API secret of the default
settings."""
import base64
import configparser
import hashlib
import json
import os
import re
import socket
import time

SETTINGS = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "config", "quellary.ini")
BLOCK_BYTES = 102400
BOUNDARY = b"quellary-load-boundary"


def secret():
    settings = configparser.ConfigParser()
    settings.read(SETTINGS)
    return settings["storage"]["form_api_secret"]


def jpeg(size, seed):
    """A file of SIZE bytes whose first bytes are JPEG's, different for each seed."""
    opening = b"\xff\xd8\xff\xe0" + str(seed).encode() + b" "
    return opening + b"x" * (size - len(opening))


def signed_form(data, path):
    """The multipart body of an upload of DATA to PATH, signed for the next minute."""
    policy = {"expiration": int(time.time()) + 60, "file_blocks": max(1, -(-len(data) // BLOCK_BYTES)),
              "file_hash": hashlib.md5(data).hexdigest(), "file_size": len(data), "path": path}
    text = "".join(key + str(policy[key]) for key in sorted(policy)) + secret()
    fields = [(b"policy", base64.b64encode(json.dumps(policy, separators=(",", ":")).encode()), None),
              (b"signature", hashlib.md5(text.encode()).hexdigest().encode(), None),
              (b"file", data, path.rsplit("/", 1)[-1].encode())]
    body = b""
    for name, value, file_name in fields:
        disposition = b'form-data; name="' + name + b'"'
        if file_name:
            disposition += b'; filename="' + file_name + b'"'
        body += b"--" + BOUNDARY + b"\r\nContent-Disposition: " + disposition + b"\r\n\r\n" + value + b"\r\n"
    return body + b"--" + BOUNDARY + b"--\r\n"


def unsigned_form(size):
    """The multipart body of an upload of SIZE bytes in all without a policy: the service reads it
    and then refuses it, so that it stores nothing."""
    return (b"--" + BOUNDARY + b'\r\nContent-Disposition: form-data; name="file"; filename="burst.png"\r\n\r\n'
            + b"x" * (size - 1024) + b"\r\n--" + BOUNDARY + b"--\r\n")


def upload_head(length, path=b"/storage/quellary"):
    return (b"POST " + path + b" HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=" +
            BOUNDARY + b"\r\nContent-Length: %d\r\n\r\n" % length)


def status_of(reply):
    """The HTTP status of a reply's first bytes; 0 when there is none."""
    parts = reply.split(b" ", 2)
    return int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else 0


def accepted(reply):
    """Whether a reply is an HTTP 200 whose service status is 10000 (success)."""
    return status_of(reply) == 200 and b'"status":10000' in reply


def request(port, source, data, timeout=30):
    """Sends DATA from the loopback address SOURCE and returns the whole reply (until the service
    closes or the reply's length has come); empty on a failure."""
    connection = socket.socket()
    connection.settimeout(timeout)
    try:
        connection.bind((source, 0))
        connection.connect(("127.0.0.1", port))
        connection.sendall(data)
        reply = b""
        while True:
            piece = connection.recv(65536)
            if not piece:
                return reply
            reply += piece
            head_end = reply.find(b"\r\n\r\n")
            if head_end >= 0:
                for line in reply[:head_end].split(b"\r\n"):
                    if line.lower().startswith(b"content-length:"):
                        if len(reply) >= head_end + 4 + int(line.split(b":")[1]):
                            return reply
    except OSError:
        return b""
    finally:
        connection.close()


def held_connection(port, source, data):
    """A connection from the loopback address SOURCE that has sent DATA, set not to block; it may
    have been refused or closed already."""
    connection = socket.socket()
    connection.bind((source, 0))
    connection.settimeout(5)
    try:
        connection.connect(("127.0.0.1", port))
        connection.sendall(data)
    except OSError:
        pass
    connection.setblocking(False)
    return connection


def keep_upload_on_its_way(port, source, stopping, up_front, every, piece, reopen_after):
    """Keeps an 8 MiB upload on its way from the loopback address SOURCE until the event STOPPING is
    set: sends its head and UP_FRONT bytes of its body, then PIECE bytes every EVERY seconds, and
    opens again REOPEN_AFTER seconds after the service has closed it."""
    while not stopping.is_set():
        connection = socket.socket()
        connection.settimeout(30)
        try:
            connection.bind((source, 0))
            connection.connect(("127.0.0.1", port))
            connection.sendall(upload_head(8 * 1024 * 1024) + b"x" * up_front)
            while not stopping.wait(every):
                connection.sendall(b"x" * piece)
        except OSError:
            pass
        finally:
            connection.close()
        stopping.wait(reopen_after)


def still_open(connection, more=b""):
    """Sends MORE on a held connection; false once the service has closed it or answered it."""
    try:
        if more:
            connection.send(more)
        connection.recv(4096)
    except BlockingIOError:
        return True
    except OSError:
        return False
    return False


def upload(port, source, data, path):
    """The HTTP status of an upload of DATA to PATH from SOURCE; 0 when no reply came."""
    form = signed_form(data, path)
    return status_of(request(port, source, upload_head(len(form)) + form))


def login(port, source, phone="13800138000", password="demo123456"):
    """The reply of a login from SOURCE."""
    return request(port, source, form_request(b"login", "phone=%s&password=%s" % (phone, password)))


def body_of(reply):
    """The decoded JSON body of a reply; empty when it has none."""
    try:
        return json.loads(reply[reply.find(b"\r\n\r\n") + 4:])
    except ValueError:
        return {}


def form_request(path, form, group=b"user"):
    """A form POST to the endpoint PATH (bytes) of the GROUP with the url-encoded FORM (text)."""
    form = form.encode()
    return (b"POST /custom/v1/" + group + b"/" + path + b" HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            b"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n" % len(form) + form)


def replies(connection, count, pending=b""):
    """The bodies of the next COUNT replies on the connection, and what came after them."""
    bodies = []
    while len(bodies) < count:
        head_end = pending.find(b"\r\n\r\n")
        if head_end >= 0:
            length = int(re.search(rb"(?i)content-length: *(\d+)", pending[:head_end]).group(1))
            if len(pending) >= head_end + 4 + length:
                bodies.append(pending[head_end + 4:head_end + 4 + length])
                pending = pending[head_end + 4 + length:]
                continue
        piece = connection.recv(262144)
        if not piece:
            raise OSError("closed")
        pending += piece
    return bodies, pending
