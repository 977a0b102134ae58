from ..serving import run
from .server import RelayServer

run(RelayServer)
