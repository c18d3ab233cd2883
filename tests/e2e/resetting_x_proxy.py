#!/usr/bin/env python3
"""An X display that resets the first connections it takes, as a busy X
server may do to a new client, and passes every later one through to a real
server.

Usage: resetting_x_proxy.py SOCKET TARGET-SOCKET RESETS
Listens on the unix socket SOCKET (a display's /tmp/.X11-unix/X<n>), closes
the first RESETS connections as soon as the client has sent something, and
relays the others to TARGET-SOCKET.  Runs until it is killed.
"""
import os
import select
import socket
import sys
import threading


def relay(client, target_path):
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        server.connect(target_path)
        ends = [client, server]
        while True:
            readable, _, _ = select.select(ends, [], [])
            for end in readable:
                data = end.recv(65536)
                if not data:
                    return
                (server if end is client else client).sendall(data)
    except OSError:
        pass
    finally:
        client.close()
        server.close()


def main():
    path, target_path, resets = sys.argv[1], sys.argv[2], int(sys.argv[3])
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    if os.path.exists(path):
        os.unlink(path)
    listener.bind(path)
    listener.listen(16)
    print("ready", flush=True)
    taken = 0
    while True:
        client, _ = listener.accept()
        taken += 1
        if taken <= resets:
            # The client's set-up request arrives, and the connection goes.
            select.select([client], [], [], 5)
            client.close()
            continue
        threading.Thread(target=relay, args=(client, target_path), daemon=True).start()


if __name__ == "__main__":
    main()
