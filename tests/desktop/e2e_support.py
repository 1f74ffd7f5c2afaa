# A stand-in for the support service: stores the body of each POST, answers 200.
import http.server
import os
import sys

received, port_file = sys.argv[1], sys.argv[2]


class Receiver(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with open(received + ".part", "wb") as out:
            out.write(body)
        os.replace(received + ".part", received)
        self.send_response(200)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Receiver)
with open(port_file, "w") as out:
    out.write(str(server.server_port))
server.serve_forever()
