from ..serving import run
from .server import MediaServer

run(MediaServer)
