// Serves a folder of static files on 127.0.0.1 and prints the address:
// node serve.mjs FOLDER PORT (port 0: any free one)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const folder = path.resolve(process.argv[2] ?? '.');
const port = Number(process.argv[3] ?? 8765);
const types = {
  '.html': 'text/html; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.css': 'text/css; charset=utf-8', '.png': 'image/png', '.json': 'application/json',
};

http.createServer((request, response) => {
  const wanted = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  let file = path.join(folder, path.normalize(wanted));
  if (!file.startsWith(folder)) {
    response.writeHead(403).end();
    return;
  }
  if (wanted.endsWith('/')) file = path.join(file, 'index.html');
  fs.readFile(file, (error, bytes) => {
    if (error) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' }).end(bytes);
  });
}).listen(port, '127.0.0.1', function () {
  console.log(`Serving ${folder} on http://127.0.0.1:${this.address().port}/`);
});
