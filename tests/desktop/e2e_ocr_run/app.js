// Starts a run of the statement beside this page through the service's API, as the
// interface's upload does, and says so; without a statement beside it, says that.
const show = (text) => {
  document.getElementById('run').textContent = text;
};
fetch('/statement.pdf')
  .then((reply) => {
    // An unknown name answers the entry page: no statement was left here.
    if (reply.headers.get('content-type') !== 'application/octet-stream') return null;
    return reply.blob();
  })
  .then((pdf) => {
    if (pdf === null) return {run_id: null};
    // Three copies: a run long enough that a quit which waited for it would be seen.
    const form = new FormData();
    for (const name of ['first.pdf', 'second.pdf', 'third.pdf']) {
      form.append('files', pdf, name);
      form.append('currency', 'CAD');
    }
    return fetch('/api/runs', {method: 'POST', body: form}).then((reply) => reply.json());
  })
  .then((created) => {
    show(created.run_id === null ? 'No statement to read' : 'Run ' + created.run_id + ' started');
  })
  .catch((failure) => {
    show('failed ' + failure);
  });
