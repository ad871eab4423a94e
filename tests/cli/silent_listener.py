#!/usr/bin/env python3
"""A service that has hung: a TCP listener on 127.0.0.1 that accepts every
connection and never answers. Writes its port to the file named by the
first argument; runs until it is killed."""
import socket
import sys

server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
server.bind(("127.0.0.1", 0))
server.listen(16)
with open(sys.argv[1], "w") as port_file:
    port_file.write(str(server.getsockname()[1]))
held = []
while True:
    held.append(server.accept()[0])
