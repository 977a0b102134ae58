"""One client's signalling websocket."""

import asyncio
import contextlib
import json

import websockets


class Link:
    def __init__(self, socket):
        self.socket = socket
        self.key = None  # The member id, once it has registered.
        self._outbox = asyncio.Queue()
        self._writer = asyncio.create_task(self._write())

    def send(self, message):
        """In order. A text goes out as it is."""
        self._outbox.put_nowait(message if isinstance(message, str) else json.dumps(message))

    def close(self):
        self._writer.cancel()

    async def _write(self):
        with contextlib.suppress(websockets.ConnectionClosed):
            while True:
                await self.socket.send(await self._outbox.get())
