// Shows the about data, then posts a diagnostics report and shows its id.
fetch('/__desktop/api/about')
  .then((reply) => reply.json())
  .then((about) => {
    document.getElementById('about').textContent = 'Version ' + about.version + ' ' + about.channel;
    return fetch('/__desktop/api/diagnostics', {method: 'POST'});
  })
  .then((reply) => reply.json())
  .then((sent) => {
    document.getElementById('sent').textContent = 'Report ' + sent.report_id + ' sent ' + sent.sent;
  })
  .catch((failure) => {
    document.getElementById('sent').textContent = 'failed ' + failure;
  });
