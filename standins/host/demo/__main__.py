import sys

from sarvane_demo.command_line import main

sys.exit(main())
