"""Usage: scenarios.py PORT SESSION SCENARIO. Plays one scenario, most against a host with test.echo."""

import json
import random
import socket
import sys
import time

from client import CONFIRM, HELLO, PUSH, PUSH_RESPONSE, REPLY, REQUEST, RESPONSE
from client import Client, b64, content_for, crc64, frame

PORT, SESSION = int(sys.argv[1]), sys.argv[2].encode()
EXPONENT_OVERFLOW = b'{"ver":0.' + b"0" * 400 + b"1e-2147483639}"
UNREADABLE_ANSWERS = b"oops", b"[]", b"{}", b'{"mid":"0"}', b'{"mid":0,"error_code":3000000000}'


def connect():
    return Client(socket.create_connection(("127.0.0.1", PORT)), SESSION)


def echo(client, mid, body):
    return client.message(REQUEST, mid=mid, uri="test.echo", body=body)


def confirm_and_request_in_one_write():
    assert crc64(b"123456789") == 0x995DC9BBDF1939FA
    with connect() as client:
        client.greet()
        client.send(client.confirm() + b"".join(echo(client, mid, 'top "secret"') for mid in range(50)))
        nonces = set()
        for mid in range(50):
            kind, nonce, text = client.read_message()
            nonces.add(nonce)
            assert kind == RESPONSE
            assert text == (
                b'{"ver":1,"type":1,"mid":%d,"uri":"test.echo","body":"top \\"secret\\"",'
                b'"error_code":0,"error_msg":""}' % mid
            ), text
        assert len(nonces) == 50
        assert b"secret" not in client.received and b"test.echo" not in client.received


def over_ipv6():
    """From an IPv6 socket, which reaches the host's IPv4 port by its v4-mapped address."""
    with Client(socket.create_connection(("::ffff:127.0.0.1", PORT)), SESSION) as client:
        client.open()
        client.send(echo(client, 0, "mapped"))
        assert json.loads(client.read_message()[2])["body"] == "mapped"


def quoted(text):
    """A JSON string as the library writes it: only quotes, backslashes and control bytes escaped."""
    short = {0x08: b"\\b", 0x09: b"\\t", 0x0A: b"\\n", 0x0C: b"\\f", 0x0D: b"\\r", 0x22: b'\\"', 0x5C: b"\\\\"}
    return b"".join(short.get(byte, b"\\u%04X" % byte if byte < 0x20 else bytes([byte])) for byte in text)


def bodies_of_every_size():
    pieces = [b"a" * 40, b'"', b"\\", b"\x01", b"\x1f", b"\n", b"\t", b"/", "会议é".encode(), b"\xff\x80\xc3", b"{\"k\":1},"]
    chance = random.Random(7)
    bodies = []
    for size in [1, 900, 1023, 1024, 1025, 4000, 32771, 70000, 200000]:
        body = b""
        while len(body) < size:
            body += chance.choice(pieces)
        bodies.append(body[:size])
    # Plain text up to a first escape, whose backslash (the last of a run) ends a block of 32 or 64 bytes.
    bodies += [b"a" * 63 + b"\n", b"a" * 61 + b"\\\t" + b"a" * 100, b"a" * 127 + b"\x01", b"a" * 31 + b"\r"]
    with connect() as client:
        client.open()
        for mid, body in enumerate(bodies):
            request = b'{"ver":1,"type":0,"mid":%d,"uri":"test.echo","body":"%s"}' % (mid, quoted(body))
            client.send(frame(REQUEST, client.seal(request)))
            kind, _, text = client.read_message()
            assert kind == RESPONSE
            expected = b'{"ver":1,"type":1,"mid":%d,"uri":"test.echo","body":"%s","error_code":0,"error_msg":""}'
            assert text == expected % (mid, quoted(body)), (len(body), text[:200])


def byte_by_byte():
    with connect() as client:

        def trickle(data):
            for byte in data:
                client.send(bytes([byte]))
                time.sleep(0)

        trickle(client.hello())
        client.read_key(REPLY)
        trickle(client.confirm() + echo(client, -(2**63), "会议"))
        answer = json.loads(client.read_message()[2])
        assert (answer["mid"], answer["body"]) == (-(2**63), "会议")


def odd_requests():
    cases = [  # the request's text; the answer's frame type, id and error code
        (b"not json", RESPONSE, 0, 1002),
        (b"[" * 1_000_000, RESPONSE, 0, 1002),
        (b'{"mid":5,"x":' + b"[" * 100_000 + b"]" * 100_000 + b"}", RESPONSE, 5, 1002),
        (EXPONENT_OVERFLOW, RESPONSE, 0, 1002),
        (b'{"mid":"7","uri":"test.echo"}', RESPONSE, 0, 0),
        (b'{"mid":8,"type":2,"uri":"test.echo"}', PUSH_RESPONSE, 8, 0),
        (b'{"mid":9,"type":44,"uri":"test.echo"}', 1000, 9, 0),
    ]
    with connect() as client:
        client.open()
        for unexpected in (RESPONSE, PUSH, HELLO):
            client.send(client.message(unexpected, mid=1, uri="test.echo", body="ignored"))
        frames = [frame(REQUEST, client.seal(text)) for text, *_ in cases]
        for request, (text, *expected) in zip(frames, cases):
            client.send(request)
            kind, _, answer = client.read_message()
            answer = json.loads(answer)
            assert [kind, answer["mid"], answer["error_code"]] == expected, text[:50]


def garbage_before_push_response():
    with connect() as client:
        client.open()
        kind, _, text = client.read_message()
        assert (kind, text) == (PUSH, b'{"ver":1,"type":2,"mid":0,"uri":"any.api","body":"news"}')
        for garbage in UNREADABLE_ANSWERS:
            client.send(frame(PUSH_RESPONSE, client.seal(garbage)))
        client.send(client.message(PUSH_RESPONSE, mid=0, body="the real one", error_code=0))


def hosts_good_and_bad():
    """Listens on the ports that one invoker dials at once."""
    bad_replies = {
        "its own hello": lambda c: c.hello(),
        "other session": lambda c: c.reply(session_id=b64(b"other")),
        "no crypto": lambda c: c.reply(crypto={}),
        "all-zero key": lambda c: c.reply(public_key=bytes(32)),
        "not a frame": lambda c: b"HTTP/1.1 400 Bad Request\r\n\r\n",
    }
    good, *bad = [socket.create_server(("127.0.0.1", PORT + i)) for i in range(1 + len(bad_replies))]
    print("listening", flush=True)
    for listener, (name, make) in zip(bad, bad_replies.items()):
        with Client(listener.accept()[0], SESSION) as host:
            host.read_key(HELLO)
            host.send(make(host))
            assert host.is_dropped(), name

    with Client(good.accept()[0], SESSION) as host:
        host.read_key(HELLO)
        host.send(host.reply())
        kind, confirm = host.read_frame()
        assert (kind, json.loads(confirm)) == (CONFIRM, json.loads(host.handshake_body()))
        kind, _, text = host.read_message()
        assert (kind, text) == (REQUEST, b'{"ver":1,"type":0,"mid":0,"uri":"any.api","body":"question"}')
        for garbage in UNREADABLE_ANSWERS:
            host.send(frame(RESPONSE, host.seal(garbage)))
        host.send(host.message(RESPONSE, mid=0, body="the real one", error_code=0))


def pushes_answered_before_leaving():
    """Serves one invoker after another: answers its first call, pushes and expects the answer."""
    trials = int(sys.argv[4])
    with socket.create_server(("127.0.0.1", PORT)) as listener:
        print("listening", flush=True)
        for trial in range(trials):
            with Client(listener.accept()[0], SESSION) as host:
                host.read_key(HELLO)
                host.send(host.reply())
                assert host.read_frame()[0] == CONFIRM
                kind, _, text = host.read_message()
                request = json.loads(text)
                assert kind == REQUEST, text
                host.send(host.message(RESPONSE, mid=request["mid"], body="", error_code=0))
                host.send(host.message(PUSH, mid=trial, uri="leave." + request["body"], body=str(trial)))
                try:
                    kind, _, text = host.read_message()
                except (EOFError, ConnectionResetError):
                    print("lost", trial, flush=True)
                    continue
                answer = json.loads(text)
                assert (kind, answer["mid"], answer["body"]) == (PUSH_RESPONSE, trial, str(trial)), text
                print("answered", trial, flush=True)


def expect_dropped(prepare, cases):
    for name, make in cases.items():
        with connect() as client:
            prepare(client)
            client.send(make(client))
            assert client.is_dropped(), name


def bad_hellos():
    cases = {
        "magic": lambda c: frame(HELLO, c.hello_body(), magic=0x2121),
        "version": lambda c: frame(HELLO, c.hello_body(), version=2),
        "checksum": lambda c: frame(HELLO, c.hello_body(), crc=1),
        "no body": lambda c: frame(HELLO, b""),
        "oversize": lambda c: frame(HELLO, c.hello_body().ljust(65537)),
        "huge claim": lambda c: frame(HELLO, b"", length=2**32 - 1),
        "wrong step": lambda c: frame(REPLY, c.hello_body()),
        "request first": lambda c: frame(REQUEST, b'{"uri":"test.echo"}'),
        "deep json": lambda c: frame(HELLO, b'{"crypto":' + b"[" * 65000),
        "exponent": lambda c: frame(HELLO, EXPONENT_OVERFLOW),
        "bad base64": lambda c: c.hello(extra={"key": "!!!!"}),
        "missing member": lambda c: c.hello(extra=None),
        "empty session": lambda c: c.hello(session_id="", content=""),
        "wrong session": lambda c: c.hello(session_id=b64(b"other"), content=content_for(b"other")),
        "wrong content": lambda c: c.hello(content=content_for(b"other")),
        "wrong side": lambda c: c.hello(from_offer=False),
        "no crypto": lambda c: c.hello(crypto={}),
        "short key": lambda c: c.hello(public_key=b"\x09" * 31),
        "all-zero key": lambda c: c.hello(public_key=bytes(32)),
    }
    expect_dropped(lambda client: None, cases)


def bad_confirms():
    cases = {
        "second hello": lambda c: c.hello(),
        "skipped": lambda c: echo(c, 0, ""),
        "other session": lambda c: c.confirm(session_id=b64(b"other"), content=content_for(b"other")),
        "not json": lambda c: frame(CONFIRM, b"\xff"),
    }
    expect_dropped(Client.greet, cases)


def bad_sealed_frames():
    request = b'{"mid":0,"uri":"test.echo","body":"long enough to pass for a sealed body"}'

    def flip_last(data):
        return data[:-1] + bytes([data[-1] ^ 1])

    cases = {
        "unsealed": lambda c: frame(REQUEST, request),
        "flipped tag": lambda c: frame(REQUEST, flip_last(c.seal(request))),
        "checksum": lambda c: frame(REQUEST, c.seal(request), crc=1),
        "nothing sealed": lambda c: frame(REQUEST, c.seal(b"")),
        "shorter than a tag": lambda c: frame(REQUEST, b"x"),
        "oversize": lambda c: frame(REQUEST, b"", length=0x4000001),
    }
    expect_dropped(Client.open, cases)


def mutated_hellos():
    chance = random.Random(1)
    for _ in range(300):
        with connect() as client:
            body = bytearray(client.hello_body())
            for _ in range(chance.randint(1, 3)):
                body[chance.randrange(len(body))] = chance.choice(b'{}[]":,\\=0e-\x00\xff')
            client.send(frame(HELLO, bytes(body)) + chance.randbytes(40))
            while not client.is_dropped():
                pass


def silence():
    with connect() as mute, connect() as halting:
        halting.send(halting.hello()[:30])
        assert mute.is_dropped() and halting.is_dropped()


def no_confirm():
    expect_dropped(Client.greet, {"nothing": lambda c: b""})


globals()[sys.argv[3]]()
