"""A base for the servers that speak HTTP."""

import http.server
import threading
import urllib.parse
from dataclasses import dataclass, field
from email.message import Message

from .serving import HOST, Server, run


_CHUNK = 65536


@dataclass
class Request:
    method: str
    target: str
    headers: Message
    body: bytes

    @property
    def path(self):
        return urllib.parse.urlsplit(self.target).path

    @property
    def query(self):
        return dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(self.target).query, keep_blank_values=True))


@dataclass
class Response:
    status: int = 200
    body: bytes = b""
    headers: dict = field(default_factory=dict)
    chunked: bool = False


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def _answer(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        response = self.server.handle(Request(self.command, self.path, self.headers, body))
        if response is None:
            self.close_connection = True
            return
        self.send_response(response.status)
        length = {"Transfer-Encoding": "chunked"} if response.chunked else {"Content-Length": len(response.body)}
        for name, value in {**length, **response.headers}.items():
            self.send_header(name, value)
        self.end_headers()
        if not response.chunked:
            self.wfile.write(response.body)
            return
        for start in range(0, len(response.body), _CHUNK):
            chunk = response.body[start:start + _CHUNK]
            self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))
        self.wfile.write(b"0\r\n\r\n")

    do_GET = do_POST = do_PUT = do_DELETE = _answer

    def log_message(self, *_):
        pass


class _Listener(http.server.ThreadingHTTPServer):
    request_queue_size = 128

    def finish_request(self, request, client_address):
        # The handshake runs on the connection's thread, so that a refusing client stalls nobody else.
        try:
            with self.tls.wrap_socket(request, server_side=True) if self.tls else request as connection:
                _Handler(connection, client_address, self)
        except OSError:
            pass


def listen(handle, tls):
    """Calls handle(Request) on a thread per connection; None as its result drops the connection.

    Returns the port.
    """
    listener = _Listener((HOST, 0), _Handler)
    listener.handle, listener.tls = handle, tls
    threading.Thread(target=listener.serve_forever, daemon=True).start()
    return listener.server_port


class WebServer(Server):
    """Records every request and answers as it is told; subclasses give `respond` a protocol."""

    def __init__(self, *arguments):
        super().__init__(*arguments)
        self._lock = threading.Lock()
        self._requests = []
        self._scripted = []

    async def start(self):
        return {"port": listen(self._handle, self.tls_context()), "plain_port": listen(self._handle, None)}

    def respond(self, request):
        return Response()

    def order_requests(self):
        """Bodies are cut to 64 KiB and given as Latin-1."""
        with self._lock:
            return list(self._requests)

    def order_script(self, path, status=200, body="", headers=None, drop=False, skip=0, times=1, pad=0,
                     chunked=False, encoding="utf-8"):
        """Overrides the answer to `times` requests for the path, after letting `skip` through.

        `pad` blanks follow the body; a chunked body comes without its length. With the encoding "latin-1" each
        character below 256 is sent as one byte, which lets a body hold bytes that are not UTF-8.
        """
        content = body.encode(encoding) + b" " * pad
        response = None if drop else Response(status, content, headers or {}, chunked)
        with self._lock:
            self._scripted.append({"path": path, "response": response, "skip": skip, "times": times})

    def _handle(self, request):
        with self._lock:
            self._requests.append({
                "method": request.method, "target": request.target, "path": request.path, "query": request.query,
                "headers": dict(request.headers), "body": request.body[:65536].decode("latin-1")})
            script = next((s for s in self._scripted if s["path"] == request.path and s["times"] > 0), None)
            if script and script["skip"] > 0:
                script["skip"] -= 1
            elif script:
                script["times"] -= 1
                return script["response"]
        return self.respond(request)


if __name__ == "__main__":
    run(WebServer)
