#!/usr/bin/env python3
"""A slow road to a service: a TCP listener on 127.0.0.1 that passes every
connection on to 127.0.0.1:TARGET, reading what the client sends at about
RATE bytes a second (answers go back at once), so that an upload lasts.
  slow_proxy.py PORT_FILE TARGET RATE
Writes its port to PORT_FILE; runs until it is killed."""
import socket
import sys
import threading
import time

port_file, target, rate = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
CHUNK = 16 * 1024


def pass_on(source, sink, limit):
    try:
        while True:
            data = source.recv(CHUNK)
            if not data:
                break
            sink.sendall(data)
            if limit:
                time.sleep(len(data) / limit)
    except OSError:
        pass
    for end in (sink, source):
        try:
            end.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
# A small receive buffer: the client's bytes wait on its side, not in ours.
server.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, CHUNK)
server.bind(("127.0.0.1", 0))
server.listen(16)
with open(port_file, "w") as out:
    out.write(str(server.getsockname()[1]))
while True:
    client = server.accept()[0]
    service = socket.create_connection(("127.0.0.1", target))
    threading.Thread(target=pass_on, args=(client, service, rate), daemon=True).start()
    threading.Thread(target=pass_on, args=(service, client, 0), daemon=True).start()
