"""Answers the STUN and TURN probe with which every join begins.

A client waits up to five seconds for one public address and three relays. These addresses relay nothing, and
the meeting information does not name them for the media.
"""

import asyncio
import hashlib
import secrets

from aioice import stun

from ..serving import HOST

_PUBLIC_ADDRESS = "127.0.0.2"
_RELAY_ADDRESSES = ("127.0.0.11", "127.0.0.12", "127.0.0.13")
_USER, _REALM = "probe", "sarvane"


class _Responder(asyncio.DatagramProtocol):
    def __init__(self, relay_address, password):
        self._relay_address = relay_address
        self._key = hashlib.md5(f"{_USER}:{_REALM}:{password}".encode()).digest()

    def connection_made(self, transport):
        self._transport = transport

    def datagram_received(self, data, sender):
        try:
            request = stun.parse_message(data)
        except ValueError:
            return
        if request.message_class != stun.Class.REQUEST:
            return
        signed = "MESSAGE-INTEGRITY" in request.attributes
        answer = stun.Message(request.message_method, stun.Class.RESPONSE, request.transaction_id)
        if request.message_method != stun.Method.BINDING and not signed:
            answer.message_class = stun.Class.ERROR
            answer.attributes.update({"ERROR-CODE": (401, "Unauthorized"), "REALM": _REALM, "NONCE": b"0"})
        else:
            answer.attributes["XOR-MAPPED-ADDRESS"] = (_PUBLIC_ADDRESS, sender[1])
        if signed:
            answer.attributes["XOR-RELAYED-ADDRESS"] = (self._relay_address, sender[1])
            answer.attributes["LIFETIME"] = request.attributes.get("LIFETIME", 600)
            answer.add_message_integrity(self._key)
        self._transport.sendto(bytes(answer), sender)


async def listen():
    """Returns the "iceserverList" of the register reply."""
    password, servers = secrets.token_hex(8), []
    for address in _RELAY_ADDRESSES:
        transport, _ = await asyncio.get_running_loop().create_datagram_endpoint(
            lambda: _Responder(address, password), local_addr=(HOST, 0))
        port = transport.get_extra_info("sockname")[1]
        servers.append({"url": f"turn:{HOST}:{port}?transport=udp", "username": _USER, "credential": password})
    return servers
