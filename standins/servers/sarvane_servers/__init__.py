"""Local stand-ins for the servers that Sarvane talks to. They listen on 127.0.0.1 only."""
