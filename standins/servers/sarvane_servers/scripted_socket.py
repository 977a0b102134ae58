"""A TLS websocket peer that records what it is sent and says only what it is told to."""

import websockets

from .serving import HOST, Server, run


class ScriptedSocket(Server):
    """Orders act on the latest connection."""

    async def start(self):
        self._connections = []
        self._socket = None
        self._server_name = None
        context = self.tls_context()
        context.sni_callback = self._note_server_name
        listener = await websockets.serve(self._serve, HOST, 0, ssl=context, max_size=None, ping_interval=None)
        return {"port": listener.sockets[0].getsockname()[1]}

    def _note_server_name(self, _socket, name, _context):
        self._server_name = name

    async def _serve(self, socket):
        record = {"headers": dict(socket.request_headers.raw_items()), "server_name": self._server_name,
                  "messages": [], "close_code": None}
        self._connections.append(record)
        self._socket = socket
        try:
            async for message in socket:
                record["messages"].append(message)
        except websockets.ConnectionClosed:
            pass
        record["close_code"] = socket.close_code

    def order_connections(self):
        """One record for each connection so far: headers, server_name, messages and close_code."""
        return self._connections

    async def order_send(self, text=None, hex_bytes=None):
        await self._socket.send(text if hex_bytes is None else bytes.fromhex(hex_bytes))

    def order_drop(self):
        self._socket.transport.abort()


if __name__ == "__main__":
    run(ScriptedSocket)
