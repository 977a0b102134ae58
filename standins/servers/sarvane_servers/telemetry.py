"""The telemetry gateway, the file-upload service and the log hub, on one port.

The paths under /r/ are the far end of a host's long connection, which the host authenticates itself.
"""

import base64
import hashlib
import hmac
import json
import re
import secrets
import threading
import zipfile
from dataclasses import dataclass, field

import msgpack

from .serving import run
from .web import Response, WebServer

_CHUNK_BYTES = 8 << 20
_PART_HEAD = re.compile(rb'Content-Disposition: form-data; name="media"; filename="([^"\r\n]*)"\r\n'
                        rb"Content-Type: application/x-zip-compressed\r\n\r\n")


class _Refusal(Exception):
    """Its arguments are a code and a message."""


@dataclass
class _File:
    path: object
    announced_size: int
    announced_chunks: int
    name: str = ""
    size: int = 0
    chunks: int = 0
    digest: object = field(default_factory=hashlib.sha256)


def _json(value):
    return Response(200, json.dumps(value).encode(), {"Content-Type": "application/json"})


def _only_part(request):
    boundary = b"--" + request.headers.get_param("boundary", "").encode()
    start, end = boundary + b"\r\n", b"\r\n" + boundary + b"--\r\n"
    head = _PART_HEAD.match(request.body, len(start))
    if not (head and request.body.startswith(start) and request.body.endswith(end)):
        raise _Refusal(400, "malformed form")
    return head[1].decode(errors="replace"), memoryview(request.body)[head.end():-len(end)]


class TelemetryServer(WebServer):
    """Receives records, files and status reports, and checks every signature."""

    def __init__(self, *arguments):
        super().__init__(*arguments)
        self._access_key, self._secret_key = secrets.token_hex(8), secrets.token_hex(16)
        self._nonces = set()
        self._open_uploads = {}
        self._media = {}
        self._commits = []
        self._reports = []
        self._running = threading.Event()
        self._running.set()
        self._routes = {
            ("GET", "/log/upload/transaction"): self._transaction,
            ("POST", "/log/upload/chunk"): self._chunk,
            ("POST", "/corlix/client/localLog/updateStatus"): self._status,
            ("POST", "/corlix/client/grey/getUpgradeInfo"): self._upgrade_info,
            ("POST", "/corlix/rivlet/commit"): self._http_commit,
            ("POST", "/r/RivletUploadI/commitLogs"): self._packed_commit,
            ("POST", "/r/file/upload"): self._whole_file,
            ("POST", "/r/ops/localLogStatus"): self._operations_status,
        }

    @staticmethod
    def add_options(parser):
        parser.add_argument("--digests-only", action="store_true", help="do not keep the contents of files")

    async def start(self):
        return {**await super().start(), "access_key": self._access_key, "secret_key": self._secret_key}

    def respond(self, request):
        self._running.wait(timeout=120)
        route = self._routes.get((request.method, request.path))
        try:
            return route(request) if route else Response(404)
        except _Refusal as refusal:
            code, message = refusal.args
            if route == self._chunk:
                return _json({"errCode": code, "errMsg": message})
            # The gateway writes its codes as texts, the upload service as numbers.
            code = code if route == self._transaction else str(code)
            answer = _json({"success": False, "errorCode": code, "errorMsg": message})
            answer.status = 401 if route == self._http_commit else 200
            return answer
        except (KeyError, TypeError, ValueError):
            return Response(400)

    def order_commits(self):
        """Each batch of records: its "road" ("long" or "http"), "bizType", "logs" and "extensions"."""
        return self._commits

    def order_reports(self):
        """The accepted status reports; those of the operations service have "ops": true."""
        return self._reports

    def order_media(self):
        """The finished files, oldest first."""
        return [{"mediaId": media_id, "name": file.name, "size": file.size, "chunks": file.chunks,
                 "sha256": file.digest.hexdigest(), "path": str(file.path)}
                for media_id, file in list(self._media.items())]

    def order_archive(self, media_id):
        """The [name, contents] pairs of a ZIP file; fails for a damaged one."""
        with zipfile.ZipFile(self._media[media_id].path) as archive:
            return [[entry.filename, archive.read(entry).decode(errors="replace")] for entry in archive.infolist()]

    def order_stall(self, stalled):
        """While stalled, requests are read and recorded but not answered."""
        self._running.clear() if stalled else self._running.set()

    def _check_signature(self, request, parameters):
        headers = request.headers
        lines = [request.method, headers["timestamp"], headers["nonce"], request.path]
        if parameters:
            lines.append("&".join(f"{name}={parameters[name]}" for name in sorted(parameters, key=str.lower)))
        expected = base64.b64encode(hmac.digest(self._secret_key.encode(), "\n".join(lines).encode(), "sha256"))
        if (headers["accessKey"] != self._access_key or headers["algorithm"] != "HmacSHA256"
                or not hmac.compare_digest(headers["signature"], expected.decode())):
            raise _Refusal(401, "bad signature")
        with self._lock:
            if headers["nonce"] in self._nonces:
                raise _Refusal(401, "replayed request")
            self._nonces.add(headers["nonce"])

    def _signed_parameters(self, request):
        parameters = json.loads(request.body)
        self._check_signature(request, parameters)
        return parameters

    def _status(self, request):
        report = self._signed_parameters(request)
        if report.get("mediaId") not in self._media:
            raise _Refusal(404, "unknown media")
        self._reports.append(report)
        return _json({"success": True})

    def _operations_status(self, request):
        self._reports.append({"ops": True, "mediaId": request.headers["mediaId"], "logId": request.headers["logId"]})
        return Response()

    def _upgrade_info(self, request):
        info = json.dumps({"appUuid": self._signed_parameters(request)["appUuid"], "version": "1.0.1"})
        return _json({"success": True, "content": {"responseCode": 0, "success": True, "data": {"upgradeInfo": info}}})

    def _http_commit(self, request):
        self._check_signature(request, {})
        commit = json.loads(request.body)
        for item in commit["logCommitItems"]:
            self._commits.append({"road": "http", **item, "extensions": commit.get("extensions")})
        return _json({"success": True})

    def _packed_commit(self, request):
        if request.headers["dt"] != "p":
            return Response(415)
        commit = msgpack.unpackb(request.body, strict_map_key=False, unicode_errors="replace")
        for item in commit[2]:
            self._commits.append({"road": "long", "bizType": item[1], "logs": item[2], "extensions": commit[3]})
        return Response(200, msgpack.packb({1: True, 2: {item[1]: len(item[2]) for item in commit[2]}}))

    def _transaction(self, request):
        query = request.query
        size, chunks = int(query["file_size"]), int(query["chunk_numbers"])
        if "upload_id" not in query:
            upload_id = secrets.token_hex(8)
            self._open_uploads[upload_id] = _File(self.folder / upload_id, size, chunks)
            return _json({"success": True, "errorCode": 0, "content": {"uploadId": upload_id}})
        file = self._open_uploads.pop(query["upload_id"], None)
        if not (file and (size, chunks) == (file.size, file.chunks) == (file.announced_size, file.announced_chunks)):
            raise _Refusal(409, "incomplete upload")
        return _json({"success": True, "content": {"mediaId": self._publish(file)}})

    def _chunk(self, request):
        file = self._open_uploads.get(request.query["upload_id"])
        if not file or int(request.query["chunk_sequence"]) != file.chunks + 1:
            raise _Refusal(409, "unexpected chunk")
        file.name, data = _only_part(request)
        if len(data) != min(_CHUNK_BYTES, file.announced_size - file.size):
            raise _Refusal(400, "wrong chunk size")
        self._append(file, data)
        return _json({"errcode": 0})

    def _whole_file(self, request):
        file = _File(self.folder / secrets.token_hex(8), len(request.body), 1)
        self._append(file, request.body)
        return Response(200, self._publish(file).encode())

    def _append(self, file, data):
        if not self.options.digests_only:
            with open(file.path, "ab") as output:
                output.write(data)
        file.digest.update(data)
        file.size += len(data)
        file.chunks += 1

    def _publish(self, file):
        media_id = "@" + secrets.token_hex(8)
        self._media[media_id] = file
        return media_id


if __name__ == "__main__":
    run(TelemetryServer)
