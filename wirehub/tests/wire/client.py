"""A peer written from WIRE.md alone. It shares no code with the library."""

import base64
import hashlib
import json
import os
import socket
import struct

from cryptography.hazmat.primitives.asymmetric.x25519 import X25519PrivateKey, X25519PublicKey
from cryptography.hazmat.primitives.ciphers.aead import ChaCha20Poly1305
from cryptography.hazmat.primitives.serialization import Encoding, PublicFormat

HEADER = struct.Struct("<HHHIQ")
REQUEST, RESPONSE, PUSH, PUSH_RESPONSE = range(4)
HELLO, REPLY, CONFIRM = 2001, 2002, 2003


def crc64(data):
    crc = 2**64 - 1
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ (0xC96C5795D7870F42 if crc & 1 else 0)
    return crc ^ (2**64 - 1)


def frame(kind, body, magic=0x2020, version=1, length=None, crc=None):
    length = len(body) if length is None else length
    return HEADER.pack(magic, version, kind, length, crc64(body) if crc is None else crc) + body


def _salsa_rounds(key, middle):
    """The Salsa20 state for a key and 16 bytes of nonce and counter, before and after 20 rounds."""
    start = struct.unpack("<16I", b"expa" + key[:16] + b"nd 3" + middle + b"2-by" + key[16:] + b"te k")
    x = list(start)
    columns = [(0, 4, 8, 12), (5, 9, 13, 1), (10, 14, 2, 6), (15, 3, 7, 11)]
    rows = [(0, 1, 2, 3), (5, 6, 7, 4), (10, 11, 8, 9), (15, 12, 13, 14)]
    for a, b, c, d in (columns + rows) * 10:
        for target, left, right, shift in ((b, a, d, 7), (c, b, a, 9), (d, c, b, 13), (a, d, c, 18)):
            total = (x[left] + x[right]) % 2**32
            x[target] ^= (total << shift | total >> (32 - shift)) % 2**32
    return start, x


def xsalsa20(key, nonce, data):
    _, mixed = _salsa_rounds(key, nonce[:16])
    subkey = struct.pack("<8I", *(mixed[i] for i in (0, 5, 10, 15, 6, 7, 8, 9)))
    stream = b""
    while len(stream) < len(data):
        start, mixed = _salsa_rounds(subkey, nonce[16:] + struct.pack("<Q", len(stream) // 64))
        stream += struct.pack("<16I", *((a + b) % 2**32 for a, b in zip(start, mixed)))
    return bytes(a ^ b for a, b in zip(data, stream))


def b64(data):
    return base64.b64encode(data).decode()


def content_for(session):
    return b64(xsalsa20(hashlib.sha256(session).digest(), hashlib.sha512(session).digest()[:24], session))


class Client:
    def __init__(self, connection, session):
        self.session = session
        self.socket = connection
        self.socket.settimeout(50)
        self.socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.key = X25519PrivateKey.generate()
        self.cipher = None
        self.received = b""

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.socket.close()

    def send(self, data):
        self.socket.sendall(data)

    def _read(self, count):
        data = self.socket.recv(count, socket.MSG_WAITALL)
        if not data:
            raise EOFError("the peer closed the connection")
        self.received += data
        return data if len(data) == count else data + self._read(count - len(data))

    def read_frame(self):
        magic, version, kind, length, crc = HEADER.unpack(self._read(HEADER.size))
        body = self._read(length)
        assert (magic, version, crc) == (0x2020, 1, crc64(body))
        return kind, body

    def handshake_body(self, **changes):
        """A member set to None is left out."""
        members = {"session_id": b64(self.session), "from_offer": True, "crypto": {}, "extra": {}}
        members = {**members, "content": content_for(self.session), **changes}
        return json.dumps({name: value for name, value in members.items() if value is not None}).encode()

    def hello_body(self, public_key=None, **changes):
        own_key = self.key.public_key().public_bytes(Encoding.Raw, PublicFormat.Raw)
        crypto = {"e_id": b64(b"2"), "e_p_k": b64(public_key or own_key)}
        return self.handshake_body(**{"crypto": crypto, **changes})

    def hello(self, **changes):
        return frame(HELLO, self.hello_body(**changes))

    def reply(self, **changes):
        return frame(REPLY, self.hello_body(content=None, **changes))

    def confirm(self, **changes):
        return frame(CONFIRM, self.handshake_body(**changes))

    def read_key(self, expected_kind):
        kind, body = self.read_frame()
        members = json.loads(body)
        assert kind == expected_kind and base64.b64decode(members["session_id"]) == self.session
        assert sorted(members["crypto"]) == ["e_id", "e_p_k"]
        peer_key = X25519PublicKey.from_public_bytes(base64.b64decode(members["crypto"]["e_p_k"]))
        self.cipher = ChaCha20Poly1305(self.key.exchange(peer_key))

    def greet(self):
        self.send(self.hello())
        self.read_key(REPLY)

    def open(self):
        self.greet()
        self.send(self.confirm())

    def seal(self, plain):
        nonce = os.urandom(12)
        return nonce + self.cipher.encrypt(nonce, plain, None)

    def message(self, kind, **members):
        return frame(kind, self.seal(json.dumps({"ver": 1, "type": kind, **members}).encode()))

    def read_message(self):
        """The frame type, the nonce and the JSON text."""
        kind, body = self.read_frame()
        return kind, body[:12], self.cipher.decrypt(body[:12], body[12:], None)

    def is_dropped(self):
        try:
            return self.socket.recv(1) == b""
        except ConnectionResetError:
            return True
