"""A device-management server: activation, device facts, user profile, policy pull and acknowledgement."""

import json
import secrets
import struct
import threading
from xml.etree import ElementTree
from xml.sax.saxutils import escape

from .serving import run
from .web import Response, WebServer

_FRAME = struct.Struct("<5i")
_XML, _JSON = 1001, 2001
_ACTIVATE, _DEVICE_INFO, _ACKNOWLEDGE, _PULL = 3001, 3102, 3106, 5001


def _xml_answer(result, message="", inner="", outer=""):
    group = f"<Result>{result}</Result><Message>{escape(message)}</Message>{inner}"
    return Response(body=f'<?xml version="1.0" encoding="utf-8"?><Response><OperID>{group}</OperID>{outer}</Response>'.encode())


def _json_answer(value):
    return Response(body=json.dumps(value, ensure_ascii=False).encode())


class DeviceManagementServer(WebServer):
    """Activates any id token but "refused" and serves the policies that it is given."""

    def __init__(self, *arguments):
        super().__init__(*arguments)
        self._tokens = []
        self._policies = []
        self._commands = []
        self._may_answer = threading.Event()
        self._may_answer.set()

    def order_publish(self, body):
        number = len(self._policies) + 1
        header = {"cmd": ["policy"], "bodyMD5": f"sum-{number}", "cmdnum": number, "policyId": f"policy-{number}",
                  "cmdType": "7"}
        self._policies.append({"header": header, "body": body})

    def order_commands(self):
        """What arrived since the last such order; XML bodies as a map from "group/element" to text."""
        commands, self._commands = self._commands, []
        return commands

    def order_tokens(self):
        return self._tokens

    def order_revoke(self):
        self._tokens.clear()

    def order_stall(self, stalled):
        self._may_answer.clear() if stalled else self._may_answer.set()

    def respond(self, request):
        if (request.method, request.path) == ("GET", "/mdm/app/user_profile"):
            return self._profile(request.headers.get("Authorization", "").removeprefix("Bearer "))
        if request.path != "/mdm/app/legacy/windowsapp" or len(request.body) < _FRAME.size:
            return Response(404)
        protocol, first, second, command, length = _FRAME.unpack_from(request.body)
        body = request.body[_FRAME.size:]
        expected_protocol = _JSON if command == _PULL else _XML
        if (protocol, first, second, length, request.headers["Server"]) != (expected_protocol, 0, 0, len(body), "Brevan"):
            return Response(400)
        if command == _PULL:
            return self._pull(json.loads(body))
        values = {f"{group.tag}/{element.tag}": element.text or ""
                  for group in ElementTree.fromstring(body) for element in group}
        self._record(command, values)
        if command == _ACTIVATE:
            return self._activate(values["ClientIDInfo/IdToken"])
        known = command in (_DEVICE_INFO, _ACKNOWLEDGE) and values["OperID/ClientUID"] in self._tokens
        return _xml_answer(1) if known else _xml_answer(4, "unknown device")

    def _record(self, command, body):
        self._commands.append({"command": command, "body": body})
        self._may_answer.wait(timeout=120)

    def _activate(self, id_token):
        if id_token == "refused":
            return _xml_answer(7, "token refused")
        self._tokens.append(secrets.token_hex(16))
        return _xml_answer(1, inner=f"<ClientUID>{self._tokens[-1]}</ClientUID>",
                           outer="<UserName>liwei</UserName><CommonName>李伟</CommonName>")

    def _profile(self, token):
        self._record(0, {"token": token})
        if token not in self._tokens:
            return _json_answer({"code": "401"})
        return _json_answer({"code": "0", "data": [{"udid": token, "lastFourCellPhoneNo": "0142"}]})

    def _pull(self, request):
        self._record(_PULL, request)
        if request["body"]["udid"] not in self._tokens:
            return _json_answer({"result": 2})
        known = 0 if "extend" in request["header"] else request["body"]["maxCmdNum"]
        return _json_answer({"result": 1, "commands": self._policies[known:]})


if __name__ == "__main__":
    run(DeviceManagementServer)
